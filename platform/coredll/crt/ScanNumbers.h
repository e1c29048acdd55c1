// The number fields of the device C runtime's formatted input, read from wide text by its rules
// alone, so that every host reads a field to the same value: integers in base 8, 10 or 16, and
// reals in plain decimal notation with an optional exponent (no "inf", "nan" or hexadecimal
// reals). Integers out of range saturate as strtol and strtoul do with the device's 32-bit long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace coredll {

// An optionally signed run of digits; length is 0 when the text holds no such number.
struct IntegerField {
    std::size_t length = 0;
    bool negative = false;
    std::uint64_t magnitude = 0; // saturated at the largest value
    bool beyond = false;         // the digits' value exceeds the largest magnitude
};

// Reads at most limit units of text. base is 8, 10 or 16 (16 takes an optional "0x" or "0X"), or
// 0 for %i's rule: "0x" starts a hexadecimal number, any other "0" an octal one.
IntegerField readInteger(const wchar_t* text, std::size_t limit, int base);

// The field as a signed number of the given width in bits, saturated to its range.
std::int64_t signedValue(const IntegerField& field, int bits);
// The field as an unsigned number of the given width, as strtoul reads it: a magnitude in range,
// negated modulo 2^bits for a "-"; the largest value for one out of range, whatever its sign.
std::uint64_t unsignedValue(const IntegerField& field, int bits);

// A decimal real: sign, digits with at most one '.', at least one digit, then an optional
// exponent, which must have a digit (a dangling "e" is no number at all).
struct RealField {
    std::size_t length = 0; // 0: no number
    std::string text;       // the value as "[-]DIGITSeEXPONENT": no locale's decimal point
};

// Reads at most limit units of text.
RealField readReal(const wchar_t* text, std::size_t limit);

float toFloat(const RealField& field);
double toDouble(const RealField& field);
long double toLongDouble(const RealField& field);

} // namespace coredll
