// The desktop's windowed backend lives in a library of its own, which the program opens only when a
// display is named: a run without a window never loads the window system and the many libraries
// it brings. These are the library's entry points, looked up by name.
#pragma once

#include "Backend.h"

namespace emulator {

constexpr const char* kWindowModuleFile = "libemulator_window.so";
constexpr const char* kWindowBackendEntry = "emulatorWindowBackend";
constexpr const char* kWindowErrorEntry = "emulatorWindowError";

} // namespace emulator

extern "C" {
// The windowed backend, ready to be asked whether it is available.
const emulator::Backend* emulatorWindowBackend();
// Why the display could not be opened, once the backend has found it unavailable.
const char* emulatorWindowError();
}
