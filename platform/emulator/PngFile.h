// Saves the emulated screen as an RGB PNG image.
#pragma once

#include "machine/Screen.h"

#include <string>

namespace emulator {

bool writePng(const machine::Screen& screen, const std::string& path, std::string& error);

} // namespace emulator
