// The handheld's letter and digit keys, which carry their own character as the virtual key; their
// scan codes follow the keyboard's rows. Every windowed backend maps the host's keys onto these.
#pragma once

#include <cstdint>

namespace emulator {

constexpr std::uint8_t kLetterScanCodes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                               0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                               0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
constexpr std::uint8_t kDigitScanCodes[10] = {0x0B, 0x02, 0x03, 0x04, 0x05,
                                              0x06, 0x07, 0x08, 0x09, 0x0A};

} // namespace emulator
