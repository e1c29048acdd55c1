// Strict conversions between UTF-8 and UTF-16 code units: text that is not valid in its encoding
// is reported where it breaks, never replaced.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace level_tool {

// False when text is not UTF-8; broken is then the offset of the first byte that does not
// convert (an invalid, overlong or surrogate sequence, or one cut short at the end).
bool utf16FromUtf8(std::string_view text, std::u16string& out, std::size_t& broken);
// The units as UTF-16LE bytes, whatever the host's byte order.
std::string utf16leBytes(std::u16string_view units);
// False when text holds a lone surrogate; broken is then its index.
bool utf8FromUtf16(std::u16string_view text, std::string& out, std::size_t& broken);

} // namespace level_tool
