// The page's keys (KeyboardEvent.code names, which follow the key's place, not its label) as the
// handheld's virtual keys and scan codes.
#pragma once

#include <cstdint>

namespace emulator::web {

struct DeviceKey {
    std::uint32_t virtualKey; // 0: the handheld has no such key
    std::uint32_t scanCode;
};

DeviceKey deviceKeyFor(const char* code);

} // namespace emulator::web
