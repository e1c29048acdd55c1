// Conversions between the device's UTF-16 strings and the host's UTF-8 ones, for the platform and
// the tools alike. The replacing forms turn broken input (a lone surrogate, a byte that is not
// UTF-8) into U+FFFD, so every result is valid text; the strict forms refuse it instead.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace machine {

std::string utf8FromUtf16(std::u16string_view text);
std::u16string utf16FromUtf8(std::string_view text);

// False when text is not UTF-8; broken is then the offset of the first byte that does not
// convert (an invalid, overlong or surrogate sequence, or one cut short), and out holds what came
// before it.
bool utf16FromUtf8(std::string_view text, std::u16string& out, std::size_t& broken);
// False when text holds a lone surrogate; broken is then its index, and out holds what came before
// it.
bool utf8FromUtf16(std::u16string_view text, std::string& out, std::size_t& broken);

} // namespace machine
