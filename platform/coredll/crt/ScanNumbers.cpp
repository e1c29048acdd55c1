/*
 * Reads a number from wide text in two stages. readInteger and readReal first measure the field
 * and record its sign and digits, leaving length 0 when no number is there. signedValue,
 * unsignedValue and the toFloat group then turn that record into a typed value without going back
 * to the text. An empty record converts to zero, so length is what tells "no number" from a real
 * 0.
 */
#include "ScanNumbers.h"

#include <cstdlib>
#include <limits>

namespace coredll {
namespace {

// Beyond this, an exponent makes every real zero or infinite anyway, however many digits the
// field holds (each one moves the exponent by one).
constexpr std::int64_t kLargestExponent = std::int64_t{1} << 56;

int digitValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') {
        return c - L'0';
    }
    if (c >= L'a' && c <= L'f') {
        return c - L'a' + 10;
    }
    if (c >= L'A' && c <= L'F') {
        return c - L'A' + 10;
    }
    // Larger than the bases in use, so a comparison with the radix ends the digit run here.
    return 99;
}

bool isDecimal(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Where the digits start and in which base, after an optional sign at text[i]: "0x" counts as a
// prefix only when a hexadecimal digit follows it, as strtol reads it.
int chooseBase(const wchar_t* text, std::size_t i, std::size_t limit, int base, std::size_t& at) {
    at = i;
    // With limit 2, "0x1" is cut to "0x" and reads as a plain "0" of length 1.
    const bool prefixed = i + 2 < limit && text[i] == L'0' && (text[i + 1] | 0x20) == L'x' &&
                          digitValue(text[i + 2]) < 16;
    if ((base == 0 || base == 16) && prefixed) {
        at = i + 2;
        return 16;
    }
    if (base == 0) {
        return i < limit && text[i] == L'0' ? 8 : 10;
    }
    return base;
}

} // namespace

IntegerField readInteger(const wchar_t* text, std::size_t limit, int base) {
    IntegerField field;
    std::size_t i = 0;
    if (i < limit && (text[i] == L'+' || text[i] == L'-')) {
        field.negative = text[i] == L'-';
        ++i;
    }
    std::size_t start = 0;
    const int radix = chooseBase(text, i, limit, base, start);
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    std::size_t end = start;
    for (; end < limit && digitValue(text[end]) < radix; ++end) {
        const unsigned digit = static_cast<unsigned>(digitValue(text[end]));
        // Tested before multiplying, which could wrap. In base 10, 1844674407370955161 still takes
        // a 5 but not a 6. The loop runs on after that, so length covers the surplus digits too.
        field.beyond = field.beyond || field.magnitude > (kMost - digit) / radix;
        field.magnitude = field.beyond ? kMost : field.magnitude * radix + digit;
    }
    // Counted from text[0], so sign and prefix are included; a lone sign gives 0.
    field.length = end > start ? end : 0;
    return field;
}

std::int64_t signedValue(const IntegerField& field, int bits) {
    // bits must be 1 to 64, or the shift is undefined.
    const std::uint64_t most = (std::uint64_t{1} << (bits - 1)) - 1;
    if (!field.negative) {
        return static_cast<std::int64_t>(field.magnitude > most ? most : field.magnitude);
    }
    if (field.magnitude > most) {
        // Built from most because the positive counterpart, 2147483648 for 32 bits, does not fit
        // the signed type at full width.
        return -static_cast<std::int64_t>(most) - 1;
    }
    return -static_cast<std::int64_t>(field.magnitude);
}

std::uint64_t unsignedValue(const IntegerField& field, int bits) {
    const std::uint64_t most =
        bits >= 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t{1} << bits) - 1;
    // At 64 bits a saturated magnitude equals most, so beyond alone tells overflow from an exact
    // fit.
    if (field.beyond || field.magnitude > most) {
        return most;
    }
    // "-1" at 32 bits gives 4294967295.
    return field.negative ? (0 - field.magnitude) & most : field.magnitude;
}

RealField readReal(const wchar_t* text, std::size_t limit) {
    RealField field;
    std::size_t i = 0;
    if (i < limit && (text[i] == L'+' || text[i] == L'-')) {
        field.text = text[i] == L'-' ? "-" : "";
        ++i;
    }
    std::string digits;
    std::int64_t fractionDigits = 0;
    bool point = false;
    bool anyDigit = false;
    for (; i < limit && (isDecimal(text[i]) || (text[i] == L'.' && !point)); ++i) {
        if (text[i] == L'.') {
            point = true;
            continue;
        }
        anyDigit = true;
        fractionDigits += point ? 1 : 0;
        // Leading zeros are dropped but still counted as fraction digits: "0.05" leaves "5" with a
        // count of 2, hence "5e-2".
        if (!digits.empty() || text[i] != L'0') {
            digits += static_cast<char>(text[i]);
        }
    }
    if (!anyDigit) {
        return field;
    }
    std::int64_t exponent = 0;
    if (i < limit && (text[i] | 0x20) == L'e') {
        std::size_t j = i + 1;
        const bool negative = j < limit && text[j] == L'-';
        j += j < limit && (text[j] == L'+' || text[j] == L'-') ? 1 : 0;
        if (j >= limit || !isDecimal(text[j])) {
            return field; // a dangling exponent: no number
        }
        for (; j < limit && isDecimal(text[j]); ++j) {
            // Checked before growing, so the result stays below 10 * 2^56 and fits 64 bits.
            exponent = exponent >= kLargestExponent ? exponent : exponent * 10 + (text[j] - L'0');
        }
        exponent = negative ? -exponent : exponent;
        i = j;
    }
    field.length = i;
    field.text += digits.empty() ? "0" : digits;
    // "12.50e3" becomes "1250e1": two fraction digits taken from exponent 3.
    field.text += "e" + std::to_string(exponent - fractionDigits);
    return field;
}

// Parsed straight to float, as going through double could round twice.
float toFloat(const RealField& field) {
    return std::strtof(field.text.c_str(), nullptr);
}

double toDouble(const RealField& field) {
    return std::strtod(field.text.c_str(), nullptr);
}

long double toLongDouble(const RealField& field) {
    return std::strtold(field.text.c_str(), nullptr);
}

} // namespace coredll
