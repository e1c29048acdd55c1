// vantrel-level convert: UTF-8 text with any line ends into the game's level format (UTF-16LE
// code units, CR LF line ends, no byte-order mark, as the shipped level is), and back.
#pragma once

#include <iosfwd>
#include <string>

namespace level_tool {

// Both return the exit code: 0 when out is written; 1, writing nothing, when in holds what the
// other form cannot carry (the reason, with the line, goes to err); 2 when in cannot be read or
// out cannot be written.

// A byte-order mark at the start of in is dropped: the game would read it as part of the first
// entry. Entries the game will cut at the 63rd unit are converted, with a warning.
int convertToLevel(const std::string& in, const std::string& out, std::ostream& err);
// Every line end must be CR LF: a CR or an LF alone would come back as CR LF, which the game
// splits otherwise. A byte-order mark at the start would not come back at all.
int convertToUtf8(const std::string& in, const std::string& out, std::ostream& err);

} // namespace level_tool
