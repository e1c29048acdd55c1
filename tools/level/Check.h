// vantrel-level check: every entry of a level file with what the game makes of it, the field it
// gives and what will surprise a player about that field.
#pragma once

#include <iosfwd>
#include <string>

namespace level_tool {

// Writes the report to out, or the reason the file cannot be read to err. Returns the exit code:
// 0, 1 when the file gives no bubble, 2 when it cannot be read.
int checkLevel(const std::string& path, std::ostream& out, std::ostream& err);

} // namespace level_tool
