#include "tools/level/Shown.h"

#include "machine/Utf.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace level_tool {
namespace {

bool isUnseen(char16_t unit) {
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || (unit >= 0xD800 && unit <= 0xDFFF) ||
           unit == 0xFEFF;
}

} // namespace

// The units between the unseen ones hold no surrogate, so they always convert.
std::string shownUnits(std::u16string_view units) {
    std::string shown;
    std::size_t runStart = 0;
    for (std::size_t i = 0; i <= units.size(); ++i) {
        if (i < units.size() && !isUnseen(units[i])) {
            continue;
        }
        std::string run;
        std::size_t broken = 0;
        machine::utf8FromUtf16(units.substr(runStart, i - runStart), run, broken);
        shown += run;
        if (i < units.size()) {
            char code[12];
            std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(units[i]));
            shown += code;
        }
        runStart = i + 1;
    }
    return shown;
}

std::string shownColor(int color) {
    static const char* const kMarks[] = {"dark grey ring", "blue dot",          "green plus",
                                         "cyan cross",     "red minus",         "purple triangle",
                                         "yellow bar",     "light grey diamond"};
    std::string number = std::to_string(color);
    return color >= 0 && color < 8 ? number + ' ' + kMarks[color] : number;
}

// The C library's printf, since not every C++ library converts floats with to_chars: the fewest
// significant digits that read back as the same float, written the shorter way (fixed, or
// d.ddde+XX), fixed on a tie.
std::string shownNumber(float value) {
    char scientific[32];
    if (!std::isfinite(value)) {
        std::snprintf(scientific, sizeof scientific, "%g", static_cast<double>(value));
        return scientific;
    }
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1,
                      static_cast<double>(value));
        if (std::strtof(scientific, nullptr) == value) {
            break;
        }
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    const std::string text = scientific;
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    const bool negative = text[0] == '-';
    std::string significant;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        significant += text[i] == '.' ? "" : std::string(1, text[i]);
    }
    std::string fixed;
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + significant;
    } else if (static_cast<std::size_t>(exponent) + 1 >= significant.size()) {
        // A whole number is written with all its digits, as it is.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
        return std::strlen(whole) <= text.size() ? whole : text;
    } else {
        fixed = significant.substr(0, exponent + 1) + "." + significant.substr(exponent + 1);
    }
    fixed = (negative ? "-" : "") + fixed;
    return fixed.size() <= text.size() ? fixed : text;
}

} // namespace level_tool
