#include "Utf.h"

namespace machine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Splits the code point into groups of six bits behind a lead byte that gives the length: U+20AC
// becomes E2 82 AC. The caller has already replaced surrogates.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c >= 0x10000) {
        out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

// Length of the UTF-8 sequence that starts with lead, 0 for a byte that cannot start one.
int sequenceLength(unsigned char lead) {
    // 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only start overlong forms, and
    // anything above 0xF4 would exceed U+10FFFF.
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// The code point whose UTF-8 sequence starts at text[i], and the sequence's length; length 0 when
// no valid sequence starts there.
int decodeUtf8(std::string_view text, std::size_t i, char32_t& c) {
    int length = sequenceLength(static_cast<unsigned char>(text[i]));
    c = length == 1 ? static_cast<unsigned char>(text[i])
                    : static_cast<unsigned char>(text[i]) & (0x7F >> length);
    bool valid = length != 0 && i + length <= text.size();
    for (int k = 1; valid && k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(text[i + k]);
        valid = (next & 0xC0) == 0x80;
        c = (c << 6) | (next & 0x3F);
    }
    valid = valid && !(length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) &&
            !(length == 4 && (c < 0x10000 || c > 0x10FFFF));
    return valid ? length : 0;
}

bool isHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The code point at text[i] and the units it takes; 0 units for a lone surrogate.
int decodeUtf16(std::u16string_view text, std::size_t i, char32_t& c) {
    c = text[i];
    if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
        c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        return 2;
    }
    return isHighSurrogate(c) || isLowSurrogate(c) ? 0 : 1;
}

} // namespace

std::string utf8FromUtf16(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        int units = decodeUtf16(text, i, c);
        appendUtf8(out, units == 0 ? kReplacement : c);
        i += units == 0 ? 1 : units;
    }
    return out;
}

std::u16string utf16FromUtf8(std::string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        int length = decodeUtf8(text, i, c);
        appendUtf16(out, length == 0 ? kReplacement : c);
        i += length == 0 ? 1 : length;
    }
    return out;
}

bool utf16FromUtf8(std::string_view text, std::u16string& out, std::size_t& broken) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        int length = decodeUtf8(text, i, c);
        if (length == 0) {
            broken = i;
            return false;
        }
        appendUtf16(out, c);
        i += length;
    }
    return true;
}

bool utf8FromUtf16(std::u16string_view text, std::string& out, std::size_t& broken) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        int units = decodeUtf16(text, i, c);
        if (units == 0) {
            broken = i;
            return false;
        }
        appendUtf8(out, c);
        i += units;
    }
    return true;
}

} // namespace machine
