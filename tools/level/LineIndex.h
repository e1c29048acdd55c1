// Line numbers of positions in a 16-bit text, counted as an editor counts them: a line ends at
// LF, at CR LF, or at a CR alone.
#pragma once

#include <cstddef>
#include <vector>

struct LevelEntry;

namespace level_tool {

class LineIndex {
  public:
    LineIndex(const char16_t* text, std::size_t units);
    // The line, from 1, of the unit at index.
    int lineOf(std::size_t index) const;
    // The line of the entry's first unit that is not white space (an entry after a CR LF starts
    // with the LF, which ends the line before), or of its start when it is blank.
    int lineOf(const LevelEntry& entry, const char16_t* text) const;

  private:
    std::vector<std::size_t> starts; // the index of each line's first unit
};

} // namespace level_tool
