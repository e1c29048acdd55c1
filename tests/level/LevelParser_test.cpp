// Board::parseLevel: how a level text becomes bubbles.
#include "game/Board.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Placed = std::tuple<int, float, float>; // colour, x, y

std::vector<Placed> placed(const Board& board) {
    std::vector<Placed> out;
    for (const Bubble* bubble : board.bubbles()) {
        out.emplace_back(bubble->color(), bubble->position().first, bubble->position().second);
    }
    return out;
}

// A board in the middle of play: a level bubble and one in flight, which every parse must clear.
void fillWithPlay(Board& board) {
    board.addBubble(6, 1.0f, 2.0f);
    board.loadNext(6);
    board.pickNextColor();
    board.fire(10.0f);
}

// Lines of exactly 16 units ending in LF alone: they run together, so the 63-unit cut drops each
// fourth line's LF and every entry starts with a line of its own: lines 0, 4 and 8 count.
std::u16string lfOnlyLines() {
    std::u16string text;
    for (int k = 0; k < 10; ++k) {
        std::u16string line = u"L" + std::u16string(1, u'0' + k) + u" " +
                              std::u16string(1, u'1' + k) + u"00 32 " +
                              std::u16string(1, u'0' + k % 8);
        text += line + std::u16string(15 - line.size(), u' ') + u"\n";
    }
    return text;
}

// "T 1 2 3" filled to 63 units, a 64th unit that is lost, then an entry whose four-character tag
// would become five characters if that unit were kept.
std::u16string seventyFourUnitRun() {
    std::u16string first = u"T 1 2 3";
    return first + std::u16string(63 - first.size(), u' ') + u"x" + u"TTTT 6 7 1";
}

struct Case {
    const char* what;
    std::u16string text;
    std::vector<Placed> bubbles; // the level's bubbles, before the launcher bubble
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"three CR LF lines with a final CR LF",
         u"R 256 32 4\r\nG 192 32 1\r\nB 320 32.5 2\r\n",
         {{4, 256, 32}, {1, 192, 32}, {2, 320, 32.5f}}},
        {"a blank line", u"R 256 32 4\r\n\r\n  \r\nG 192 32 1\r\n", {{4, 256, 32}, {1, 192, 32}}},
        {"a comment on the first line, ';' included",
         u"# layout; R 1 1 1\r\nR 256 32 4\r\n",
         {{4, 256, 32}}},
        {"a '#' line after CR LF is an entry that does not read",
         u"R 256 32 4\r\n# a note\r\n",
         {{4, 256, 32}}},
        {"a '#' line after CR LF that reads as four fields",
         u"R 256 32 4\r\n# 100 32 5\r\n#ab 160 32 6\r\n#abcd 1 2 3\r\n",
         {{4, 256, 32}, {5, 100, 32}, {6, 160, 32}}},
        {"entries after ';' and a comment right after one",
         u"R 32 32 0;G 96 32 1;# rest; B 1 1 1\r\nY 160 32 3",
         {{0, 32, 32}, {1, 96, 32}, {3, 160, 32}}},
        {"a comment that runs to the end of the text", u"R 1 2 3;# tail", {{3, 1, 2}}},
        {"LF-only lines cut into 63-unit entries",
         lfOnlyLines(),
         {{0, 100, 32}, {4, 500, 32}, {0, 900, 32}}},
        {"a run longer than an entry loses its 64th unit",
         seventyFourUnitRun(),
         {{3, 1, 2}, {1, 6, 7}}},
        {"colour indices 8, -1 and 7", u"R 1 2 8\r\nR 1 2 -1\r\nR 1 2 7\r\n", {{7, 1, 2}}},
        {"tags of four and five characters", u"ABCD 1 2 3\r\nABCDE 1 2 4\r\n", {{3, 1, 2}}},
        {"an entry without a tag", u"256 32 4\r\n", {}},
        {"a byte-order mark spoils a first-line comment",
         u"\xFEFF# not a comment\r\nR 256 32 4\r\n",
         {{4, 256, 32}}},
        {"a byte-order mark before a short tag",
         u"\xFEFF"
         u"AB 10 32 6\r\n",
         {{6, 10, 32}}},
        {"positions that are not finite add nothing; finite ones off the board stay",
         u"R inf 32 1\r\nR 32 nan 1\r\nR 1e39 32 1\r\nR -1e9 9999 2\r\n",
         {{2, -1e9f, 9999}}},
        {"no valid entry", u"junk\r\n;;\r\n# only comments", {}},
        {"an empty text", u"", {}},
    };
    return all;
}

TEST(ParseLevel, FillsTheBoardFromEachEntryThatReads) {
    for (const Case& c : cases()) {
        Board board;
        fillWithPlay(board);
        board.parseLevel(c.text.c_str());

        std::vector<Placed> expected = c.bubbles;
        if (!expected.empty()) {
            expected.emplace_back(std::get<0>(expected.front()), 256.0f, 480.0f);
        }
        EXPECT_EQ(placed(board), expected) << c.what;
        EXPECT_EQ(board.flying(), nullptr) << c.what;
        EXPECT_EQ(board.loaded(), expected.empty() ? nullptr : board.bubbles()[expected.size() - 1])
            << c.what;
    }
}

TEST(ParseLevel, PicksTheNextColourAmongThoseOnTheBoard) {
    Board board;
    board.parseLevel(u"R 1 2 3\r\nG 3 4 5\r\n");
    EXPECT_TRUE(board.nextColor() == 3 || board.nextColor() == 5);
    board.parseLevel(u"R 1 2 6\r\n");
    EXPECT_EQ(board.nextColor(), 6);
}

TEST(ParseLevel, ATextWithoutEntriesLeavesTheNextColourAsItWas) {
    Board board;
    board.parseLevel(u"R 1 2 4");
    board.parseLevel(u"# nothing here\r\nR 1 2 9");
    EXPECT_EQ(board.bubbleCount(), 0);
    EXPECT_EQ(board.loaded(), nullptr);
    EXPECT_EQ(board.nextColor(), 4);
}

} // namespace
