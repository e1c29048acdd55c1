/*
 * Checks and converts text from options and scripts. The parsers write to the caller's value only
 * on success, so a default set beforehand survives a refused text.
 */
#include "Numbers.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace emulator {

bool parseInteger(std::string_view text, std::int64_t minimum, std::int64_t maximum,
                  std::int64_t& value) {
    std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    // Refuses an empty text and a lone "-". Leading zeros count towards the 18 digits.
    if (text.size() == start || text.size() - start > 18) {
        return false;
    }
    std::int64_t magnitude = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        magnitude = magnitude * 10 + (text[i] - '0'); // at most 18 digits: no overflow
    }
    std::int64_t parsed = start == 1 ? -magnitude : magnitude;
    if (parsed < minimum || parsed > maximum) {
        return false;
    }
    value = parsed;
    return true;
}

bool parseFloat(std::string_view text, float& value) {
    if (text.empty() || text.size() > 64) {
        return false;
    }
    // A string_view need not end in a zero byte, which strtof relies on. Comparing the end pointer
    // with the copy's full length then refuses trailing text such as "1.5g".
    std::string copy(text);
    char* end = nullptr;
    float parsed = std::strtof(copy.c_str(), &end);
    // strtof skips leading blanks, we do not; an overflow to infinity is still a number.
    if (end != copy.c_str() + copy.size() || std::isspace(static_cast<unsigned char>(copy[0]))) {
        return false;
    }
    value = parsed;
    return true;
}

bool isRotationAngle(std::int64_t degrees) {
    return degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270;
}

} // namespace emulator
