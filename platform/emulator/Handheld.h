// Sets the emulated handheld up from the options before the program starts: screen, rotation,
// peripherals, file system and trace.
#pragma once

#include "Options.h"

#include <string>

namespace emulator {

// False with a one-line error when the device cannot be set up as asked.
bool setUpHandheld(const Options& options, std::string& error);

} // namespace emulator
