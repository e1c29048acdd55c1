// The windowed backend: the emulated screen in a host window, the host's keyboard, mouse and game
// pads as the device's input, the monotonic clock, and one running copy per user.
#pragma once

#include "emulator/Backend.h"

#include <string>

namespace emulator {

// The windowed backend on the desktop; displayNamed() means $DISPLAY or $WAYLAND_DISPLAY.
const Backend& sdlBackend();

} // namespace emulator
