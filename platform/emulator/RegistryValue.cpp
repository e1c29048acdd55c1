/*
 * Turns an option's text into a registry value's type and raw bytes. The prefix picks one parser,
 * and text without a known prefix is read as a number. Each parser assigns the caller's value only
 * after the whole text has passed, so a refusal leaves it as it was.
 */
#include "RegistryValue.h"

#include "Numbers.h"

#include "machine/Utf.h"

#include <windows.h>

namespace emulator {
namespace {

constexpr std::size_t kMaxBinaryBytes = 64;

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool parseDword(std::string_view text, RegistryValue& value) {
    std::int64_t number = 0;
    if (!parseInteger(text, INT32_MIN, UINT32_MAX, number)) {
        return false;
    }
    // The cast wraps negative numbers: -90 becomes 0xFFFFFFA6, stored low byte first as A6 FF FF
    // FF.
    auto word = static_cast<std::uint32_t>(number);
    value = {true,
             REG_DWORD,
             {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
              static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)}};
    return true;
}

bool parseText(std::string_view text, RegistryValue& value) {
    for (char c : text) {
        // Bytes from 0x80 up fail either way: as negatives in the first test where char is signed,
        // in the second where it is not.
        if (c < 0x20 || c > 0x7E) {
            return false;
        }
    }
    RegistryValue parsed{true, REG_SZ, {}};
    // The appended zero is stored too, so "90" gives six bytes: 39 00 30 00 00 00.
    for (char16_t unit : machine::utf16FromUtf8(text) + u'\0') {
        parsed.data.push_back(static_cast<std::uint8_t>(unit));
        parsed.data.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    value = parsed;
    return true;
}

bool parseBinary(std::string_view text, RegistryValue& value) {
    // The even length keeps text[i + 1] below within the text.
    if (text.size() % 2 != 0 || text.size() / 2 > kMaxBinaryBytes) {
        return false;
    }
    RegistryValue parsed{true, REG_BINARY, {}};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int high = hexDigit(text[i]);
        int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        parsed.data.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    value = parsed;
    return true;
}

} // namespace

bool parseRegistryValue(std::string_view text, RegistryValue& value) {
    if (text == "none") {
        value = {false, REG_NONE, {}};
        return true;
    }
    if (startsWith(text, "dword:")) {
        return parseDword(text.substr(6), value);
    }
    if (startsWith(text, "sz:")) {
        return parseText(text.substr(3), value);
    }
    if (startsWith(text, "binary:")) {
        return parseBinary(text.substr(7), value);
    }
    return parseDword(text, value);
}

} // namespace emulator
