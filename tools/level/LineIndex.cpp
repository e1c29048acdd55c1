/*
 * Notes where each line starts in one pass over the text, then finds a position's line by binary
 * search in that ascending list.
 */
#include "tools/level/LineIndex.h"

#include "level/LevelEntries.h"

#include <algorithm>

namespace level_tool {
namespace {

bool isSpace(char16_t unit) {
    return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
}

} // namespace

LineIndex::LineIndex(const char16_t* text, std::size_t units) : starts{0} {
    for (std::size_t i = 0; i < units; ++i) {
        // The CR of a CR LF is passed over and its LF adds the start: "a\r\nb" gives starts 0 and
        // 3.
        bool crBeforeLf = text[i] == u'\r' && i + 1 < units && text[i + 1] == u'\n';
        if ((text[i] == u'\n' || text[i] == u'\r') && !crBeforeLf) {
            starts.push_back(i + 1);
        }
    }
}

int LineIndex::lineOf(std::size_t index) const {
    return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), index) - starts.begin());
}

int LineIndex::lineOf(const LevelEntry& entry, const char16_t* text) const {
    std::size_t end = entry.start + entry.length;
    std::size_t first = entry.start;
    while (first < end && isSpace(text[first])) {
        ++first;
    }
    return lineOf(first < end ? first : entry.start);
}

} // namespace level_tool
