// vantrel-level play: the game in a window on the level, as a player will meet it.
#pragma once

#include <iosfwd>
#include <string>

namespace level_tool {

// Replaces this process with the game (program) started on the level; returns only when it
// cannot: 1 for a text not converted yet, 2 for a level that cannot be read, no display to open
// a window on, or a game that cannot be started.
int playLevel(const std::string& program, const std::string& level, std::ostream& err);

} // namespace level_tool
