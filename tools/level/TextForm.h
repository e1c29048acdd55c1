// Which form a file is in: a level in the game's form (UTF-16LE units), or 8-bit text (UTF-8 or
// ASCII) that convert has not made a level yet. Every unit an entry needs to give a bubble (the
// digits, signs, spaces and line ends) has a zero high byte in the game's form, and 8-bit text
// has no zero byte at all (convert refuses a NUL). So a file without a zero byte can give no
// bubble as a level and is taken for text; an even-length ASCII file, which is also valid
// UTF-16, is told apart the same way.
#pragma once

#include <string>
#include <string_view>

namespace level_tool {

// A file of at least one byte and no zero byte.
bool isEightBitText(std::string_view bytes);
// Whole units that the game reads as at least one bubble.
bool isLevelForm(std::string_view bytes);
// Why such a text is refused and what to do, naming it: "... convert it first: vantrel-level
// convert FILE OUT".
std::string convertItFirst(const std::string& path);

} // namespace level_tool
