// vantrel-level check: every entry of a level file with what the game makes of it, the field it
// gives and what will surprise a player about that field.
#pragma once

#include <iosfwd>
#include <string>

namespace level_tool {

struct LevelFile;

// Writes the report to out, or the reason the file cannot be read to err. Returns the exit code:
// 0, 1 when the file gives no bubble, 2 when it cannot be read.
int checkLevel(const std::string& path, std::ostream& out, std::ostream& err);
// The report on a file already read, name standing for it in the warnings. Returns 0, or 1 when
// it gives no bubble.
int reportLevel(const std::string& name, const LevelFile& file, std::ostream& out);

} // namespace level_tool
