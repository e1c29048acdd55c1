// Host keys as the handheld's keyboard reports them: the Windows virtual-key code and the scan
// code that WM_KEYDOWN carries in bits 16-23 of lParam.
#pragma once

#include <SDL_scancode.h>

#include <cstdint>

namespace emulator::sdl {

struct DeviceKey {
    std::uint32_t virtualKey; // 0: the device has no such key
    std::uint32_t scanCode;
};

DeviceKey deviceKeyFor(SDL_Scancode key);

} // namespace emulator::sdl
