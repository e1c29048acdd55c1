// The handheld's keys, in one table with the names every source of input gives them: a script's
// "key NAME", the page's KeyboardEvent.code (which follows the key's place, not its label) and the
// USB keyboard usage (SDL's scan codes). Each gives the Windows virtual key and the scan code the
// device reports in bits 16-23 of WM_KEYDOWN's lParam.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace emulator {

struct DeviceKey {
    std::uint32_t virtualKey; // 0: the handheld has no such key
    std::uint32_t scanCode;
};

// Names compare without regard to case.
DeviceKey keyNamedInScript(std::string_view name);
DeviceKey keyWithPageCode(std::string_view code);
DeviceKey keyWithUsbUsage(int usage);

// The names a script may use, comma-separated, for its messages.
std::string scriptKeyNames();

} // namespace emulator
