// Saves the emulated screen as an RGB PNG image.
#pragma once

#include "emulator/core/Screen.h"

#include <string>

namespace emulator {

bool writePng(const Screen& screen, const std::string& path, std::string& error);

} // namespace emulator
