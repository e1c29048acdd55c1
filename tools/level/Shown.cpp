#include "tools/level/Shown.h"

#include "machine/Utf.h"

#include <charconv>
#include <cstdio>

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

std::string shownNumber(float value) {
    char digits[32];
    std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

} // namespace level_tool
