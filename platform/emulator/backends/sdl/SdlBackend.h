// The windowed backend: the emulated screen in a host window, the host's keyboard, mouse and game
// pads as the device's input, the monotonic clock, and one running copy per user.
#pragma once

#include "emulator/Backend.h"

namespace emulator {

const Backend& sdlBackend();

} // namespace emulator
