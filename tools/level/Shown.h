// Values as the level maker's report shows them.
#pragma once

#include <string>
#include <string_view>

namespace level_tool {

// Text units as UTF-8, with the ones an eye cannot tell apart or that do not print (control
// characters, a byte-order mark, surrogates) written as <U+XXXX>.
std::string shownUnits(std::u16string_view units);
// A colour index with the mark its bubbles carry on the sprite sheet ("4 red minus"); an index
// outside 0..7 as the number alone.
std::string shownColor(int color);
// The shortest decimal form that reads back as the same float ("32", "32.5", "inf").
std::string shownNumber(float value);

} // namespace level_tool
