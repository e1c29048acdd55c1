// A registry value as the command line spells it, for seeding values of any type and size:
//   DEGREES or dword:N   REG_DWORD, N from -2147483648 to 4294967295 (stored as 32 bits)
//   sz:TEXT              REG_SZ, printable ASCII, stored as UTF-16LE with its terminating zero
//   binary:HEX           REG_BINARY, two hex digits per byte, 0 to 64 bytes (binary: is empty)
//   none                 the value is missing
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace emulator {

struct RegistryValue {
    bool present = true;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
};

// False (value untouched) for any other text.
bool parseRegistryValue(std::string_view text, RegistryValue& value);

// What parseRegistryValue accepts, for messages and --help.
constexpr const char* kRegistryValueForms =
    "DEGREES, dword:N, sz:TEXT, binary:HEX or none (such as dword:90, sz:90, binary:5a00)";

} // namespace emulator
