// The windowed backend: the emulated screen in a host window, the host's keyboard, mouse and game
// pads as the device's input, the monotonic clock, and one running copy per user.
#pragma once

#include "emulator/Backend.h"

#include <string>

namespace emulator {

const Backend& sdlBackend();

// Whether the environment names a display ($DISPLAY or $WAYLAND_DISPLAY), usable or not.
bool displayNamed();
// Why the named display could not be opened, once the backend has found it unavailable.
std::string displayError();

} // namespace emulator
