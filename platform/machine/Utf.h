// Conversions between the device's UTF-16 strings and the host's UTF-8 ones. Broken input (a lone
// surrogate, a byte that is not UTF-8) becomes U+FFFD, so every result is valid text.
#pragma once

#include <string>
#include <string_view>

namespace machine {

std::string utf8FromUtf16(std::u16string_view text);
std::u16string utf16FromUtf8(std::string_view text);

} // namespace machine
