// readLevelEntries: where each entry lies, what was read from it and what it gives.
#include "level/LevelEntries.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// fate, fields read, start, length, cut
using Seen = std::tuple<EntryFate, int, std::size_t, std::size_t, bool>;

// Flattens each entry to a tuple so that whole lists compare with ==, which also catches an entry
// too many or too few. The text goes in as a pointer and ends at its first zero unit.
std::vector<Seen> entriesOf(const std::u16string& text) {
    std::vector<Seen> seen;
    readLevelEntries(text.c_str(), [&](const LevelEntry& entry) {
        seen.emplace_back(entry.fate, entry.fieldsRead, entry.start, entry.length, entry.cut);
    });
    return seen;
}

// 63 units that read as a bubble, a 64th that is lost, then the next entry.
std::u16string cutRun() {
    // Seven units plus 56 spaces make 63, so the x sits at index 63 and the next entry starts at
    // 64.
    std::u16string first = u"T 1 2 3";
    return first + std::u16string(63 - first.size(), u' ') + u"xR 4 5 6";
}

// Starts and lengths count units from the beginning of the text, without the separator: in the
// first case the CR is at 7, so the LF left over is a blank entry at 8. A separator that ends the
// text opens no further entry, which is why ";\r" gives two blanks, not three.
TEST(LevelEntries, EachEntryHasItsPlaceAndFate) {
    using F = EntryFate;
    struct Case {
        const char* what;
        std::u16string text;
        std::vector<Seen> entries;
    };
    // The field count includes the tag. In "1 2 3" the 1 is taken as the tag, leaving the colour
    // unread at a count of 3; in "ABCDE 1 2 3" the E left after four tag characters stops the x,
    // giving 1.
    const Case cases[] = {
        {"a bubble, then the LF after the last CR",
         u"R 1 2 3\r\n",
         {{F::Bubble, 4, 0, 7, false}, {F::Blank, 0, 8, 1, false}}},
        {"a comment runs to its CR, ';' included",
         u"# a; b\rR 1 2 3",
         {{F::Comment, 0, 0, 6, false}, {F::Bubble, 4, 7, 7, false}}},
        {"empty entries between separators",
         u";\r",
         {{F::Blank, 0, 0, 0, false}, {F::Blank, 0, 1, 0, false}}},
        {"a five-character tag reads as the tag alone",
         u"ABCDE 1 2 3",
         {{F::FieldsMissing, 1, 0, 11, false}}},
        {"no tag: the numbers shift by one", u"1 2 3", {{F::FieldsMissing, 3, 0, 5, false}}},
        {"a y that is not a number", u"R 1 y 3", {{F::FieldsMissing, 2, 0, 7, false}}},
        {"colours 8 and -1",
         u"R 1 2 8;R 1 2 -1",
         {{F::ColorOutOfRange, 4, 0, 7, false}, {F::ColorOutOfRange, 4, 8, 8, false}}},
        {"positions not finite",
         u"R 1e99 2 3;R 1 -1e39 3",
         {{F::PositionNotFinite, 4, 0, 10, false}, {F::PositionNotFinite, 4, 11, 11, false}}},
        {"63 units and then a separator are not cut",
         std::u16string(u"R 1 2 3") + std::u16string(56, u' ') + u";",
         {{F::Bubble, 4, 0, 63, false}}},
        {"a longer run is cut and loses its 64th unit",
         cutRun(),
         {{F::Bubble, 4, 0, 63, true}, {F::Bubble, 4, 64, 7, false}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entriesOf(c.text), c.entries) << c.what;
    }
}

TEST(LevelEntries, KeepsWhatWasReadAndReturnsWhereTheTextEnds) {
    using namespace std::string_literals;
    // Entries are copied out of the callback and examined after the call has returned.
    std::vector<LevelEntry> entries;
    // The s suffix keeps the zero unit and what follows inside the string; a plain literal would
    // stop there and leave nothing to ignore.
    std::u16string text = u"Ab1 -3.5 1e2 7;Wxyz 1 q\0R 9 9 9"s;
    // The first entry takes 14 units, its separator one and the second entry 8, so the zero is at
    // index 23.
    std::size_t end =
        readLevelEntries(text.c_str(), [&](const LevelEntry& entry) { entries.push_back(entry); });
    EXPECT_EQ(end, 23u) << "the first zero unit ends the text";
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(std::u16string(entries[0].tag), u"Ab1");
    EXPECT_EQ(std::make_tuple(entries[0].x, entries[0].y, entries[0].color),
              std::make_tuple(-3.5f, 100.0f, 7));
    EXPECT_EQ(std::u16string(entries[1].tag), u"Wxyz");
    EXPECT_EQ(entries[1].x, 1.0f);
    // The q stops the reading at y, so y and the colour after it are both untouched, while the tag
    // and x read before it are kept.
    EXPECT_EQ(std::make_tuple(entries[1].y, entries[1].color), std::make_tuple(0.0f, -1))
        << "fields not read keep their defaults";
}

} // namespace
