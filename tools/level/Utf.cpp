// Through the C library's iconv, which refuses what is not valid rather than guessing. UTF-16 goes
// through it as explicit little-endian bytes, so the host's byte order does not matter.
#include "tools/level/Utf.h"

#include <iconv.h>

namespace level_tool {
namespace {

// Converts all of in; false with broken = the offset in bytes of the first input that does not.
bool convert(const char* from, const char* to, std::string_view in, std::string& out,
             std::size_t& broken) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        broken = 0;
        return false;
    }
    char* input = const_cast<char*>(in.data());
    std::size_t inputLeft = in.size();
    // At most four bytes out for each byte in, either way.
    std::string buffer(in.size() * 4 + 4, '\0');
    char* output = buffer.data();
    std::size_t outputLeft = buffer.size();
    bool whole =
        iconv(converter, &input, &inputLeft, &output, &outputLeft) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    broken = static_cast<std::size_t>(input - in.data());
    buffer.resize(buffer.size() - outputLeft);
    out = std::move(buffer);
    return whole && inputLeft == 0;
}

} // namespace

bool utf16FromUtf8(std::string_view text, std::u16string& out, std::size_t& broken) {
    std::string bytes;
    if (!convert("UTF-8", "UTF-16LE", text, bytes, broken)) {
        return false;
    }
    out.clear();
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        out += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                     static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    return true;
}

std::string utf16leBytes(std::u16string_view units) {
    std::string bytes;
    for (char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

bool utf8FromUtf16(std::u16string_view text, std::string& out, std::size_t& broken) {
    bool whole = convert("UTF-16LE", "UTF-8", utf16leBytes(text), out, broken);
    broken /= 2;
    return whole;
}

} // namespace level_tool
