// vantrel-level check: the fate of each entry as the game reads it, the field it gives, and the
// warnings, on small fixture files.
#include "tools/level/Check.h"

#include "level/LevelLoader.h"
#include "tests/support/LevelFile.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::TemporaryFolder;
using testing_support::utf16le;

struct Report {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Calls the checker in this process with string streams in place of stdout and stderr, so a test
// can look at both texts and the exit code without starting the program.
Report check(const std::string& path) {
    std::ostringstream out;
    std::ostringstream err;
    Report report;
    report.exitCode = level_tool::checkLevel(path, out, err);
    report.out = out.str();
    report.err = err.str();
    return report;
}

// The report holds copies of the output, so it stays usable after the folder and its file are
// removed on return. The file starts with exactly the given units: a byte-order mark is there only
// if the text has one.
Report checkLevelText(const std::u16string& text) {
    TemporaryFolder folder;
    return check(folder.write("Level-0.txt", utf16le(text)));
}

// The part may stand anywhere in a line. The lines come back in the order of the text and without
// their line feed.
std::vector<std::string> linesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find(part) != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

// The first row of a line: the report's rows start with the line number, right-aligned in five
// columns.
std::string rowOf(const std::string& out, int line) {
    std::string number = std::to_string(line);
    std::string start = std::string(5 - number.size(), ' ') + number + "  ";
    for (const std::string& row : linesWith(out, start)) {
        // linesWith also finds the start in the middle of a row, so it has to be matched again at
        // position 0. When a line of the file has several rows, the first one is returned.
        if (row.rfind(start, 0) == 0) {
            return row;
        }
    }
    return "(none)";
}

std::size_t bubbleRows(const std::string& out) {
    std::size_t rows = 0;
    for (const std::string& row : linesWith(out, " bubble")) {
        // Only rows that end in the word count. "no bubble: colour 8 is outside 0..7", "bubble;
        // cut at the 63rd unit" and the closing summary "38 bubbles in colours" contain it too,
        // but go on after it and are left out.
        rows += row.size() > 7 && row.compare(row.size() - 7, 7, " bubble") == 0;
    }
    return rows;
}

// Needs VANTREL_SOURCE_DIR in the environment. The count of 38 is checked twice, once from the
// rows and once from the summary line, so a change to the shipped level has to be carried into
// both.
TEST(CheckLevel, ListsTheShippedLevelsBubblesWithoutAWarning) {
    Report report =
        check(std::string(std::getenv("VANTREL_SOURCE_DIR")) + "/resources/Level-0.txt");
    EXPECT_EQ(report.exitCode, 0);
    EXPECT_EQ(bubbleRows(report.out), 38u);
    EXPECT_EQ(rowOf(report.out, 2),
              "    2  A1       32         32         0 dark grey ring     bubble");
    EXPECT_EQ(linesWith(report.out, "38 bubbles in colours 0 dark grey ring, 1 blue dot, 2 green "
                                    "plus, 3 cyan cross, 4 red minus, 5 purple triangle; the "
                                    "launcher starts with colour 0 dark grey ring")
                  .size(),
              1u);
    EXPECT_EQ(linesWith(report.out, "warning").size(), 0u) << report.out;
}

TEST(CheckLevel, TellsTheFateOfEachEntry) {
    struct Case {
        std::u16string entry; // one line of the fixture
        const char* row;      // what its row ends with, from the tag on
    };
    const Case cases[] = {
        {u"# a first-line comment; R 1 2 3",
         "-        -          -          -                    comment"},
        {u"R 256 32.5 7", "R        256        32.5       7 light grey diamond bubble"},
        {u"ABCDE 1 2 3",
         "ABCD     -          -          -                    no bubble: fields missing: x, y, "
         "colour (x is not a "
         "number, or the tag is longer than four characters)"},
        {u"256 32 4",
         "256      32         4          -                    no bubble: fields missing: colour"},
        {u"# 1 2", "#        1          2          -                    no bubble: fields missing: "
                   "colour (a '#' "
                   "starts a comment only at the start of the file or after ';')"},
        {u"R 1 2 8",
         "R        1          2          8                    no bubble: colour 8 is outside 0..7"},
        {u"R 1 2 -1", "R        1          2          -1                   no bubble: colour -1 is "
                      "outside 0..7"},
        {u"R 1e39 2 3", "R        inf        2          3 cyan cross         no bubble: the "
                        "position is not finite"},
        {u"\xFEFF\x01 1 2 3", "<U+FEFF><U+0001> 1          2          3 cyan cross         bubble"},
        {u"T 1 2 3" + std::u16string(55, u' ') + u"xy 5 6 7",
         "T        1          2          3 cyan cross         bubble; cut at the 63rd unit: the "
         "64th, 'x', is "
         "lost and the next entry starts after it"},
    };
    std::u16string text;
    for (const Case& c : cases) {
        text += c.entry + u"\r\n";
    }
    Report report = checkLevelText(text);
    int line = 1;
    for (const Case& c : cases) {
        std::string row = rowOf(report.out, line);
        // Cuts off the five columns of the line number and the two spaces after them. The min is
        // for "(none)", which has only six characters: it becomes an empty text and fails the
        // comparison, where substr(7) would throw.
        EXPECT_EQ(row.substr(std::min<std::size_t>(row.size(), 7)), c.row) << "line " << line;
        ++line;
    }
    // This needs a file of its own, because the mark has to be the very first unit. It pushes the
    // '#' to second place, so no comment starts, and "not" is then read where x should be, which
    // leaves all three numbers missing.
    Report marked = checkLevelText(u"\xFEFF# not a comment\r\n");
    EXPECT_EQ(rowOf(marked.out, 1),
              "    1  <U+FEFF># -          -          -                    no bubble: fields "
              "missing: x, y, "
              "colour (a byte-order mark, which the game reads as part of the first entry)");
    // The cut entry's rest is an entry of its own on the same line ("y 5 6 7" less its 'x').
    EXPECT_EQ(
        linesWith(report.out, "   10  y        5          6          7 light grey diamond bubble")
            .size(),
        1u);
}

TEST(CheckLevel, WarnsOfWhatWillSurpriseAPlayer) {
    struct Case {
        const char* what;
        std::u16string level;
        std::vector<std::string> warnings; // "LINE: text" after "warning: ", each abbreviated
    };
    const Case cases[] = {
        {"touching and packed rows overlap by a sliver at most",
         u"A 32 32 0\r\nB 96 32 1\r\nC 64 87 2\r\nD 158 32 1\r\n",
         {}},
        {"an overlap of more than two units, on each line involved",
         u"A 32 32 0\r\nB 93.5 32 1\r\nC 32 32 2\r\n",
         {":1: warning: overlaps the bubbles of lines 2 (centres 61.5 apart), 3 (centres 0 "
          "apart); a bubble is 64 wide",
          ":2: warning: overlaps the bubbles of lines 1 (centres 61.5 apart), 3 (centres 61.5 "
          "apart)",
          ":3: warning: overlaps the bubbles of lines 1 (centres 0 apart), 2 (centres 61.5 "
          "apart)"}},
        {"one overlap, on both its lines",
         u"A 32 32 0\r\nB 93.5 32 1\r\n",
         {":1: warning: overlaps the bubble of line 2 (their centres are 61.5 apart, a bubble "
          "is 64 wide)",
          ":2: warning: overlaps the bubble of line 1 (their centres are 61.5 apart"}},
        {"pictures reaching past a wall, the ceiling or the floor",
         u"A 31 32 0\r\nB 481 32 1\r\nC 256 31 2\r\nD 400 32 3\r\n",
         {":1: warning: reaches outside the field", ":2: warning: reaches outside the field",
          ":3: warning: reaches outside the field"}},
        {"a bubble below the launcher line, held by a chain from the ceiling",
         u"A 100 32 0\r\nB 100 96 1\r\nC 100 160 2\r\nD 100 224 3\r\nE 100 288 4\r\n"
         u"F 100 352 5\r\nG 100 416 6\r\nH 155 448 7\r\nI 218 449 0\r\n",
         {":9: warning: lies below the launcher line (y above 448)"}},
        {"bubbles that nothing holds, one resting on another",
         u"A 256 32 0\r\nB 100 200 1\r\nC 100 264 2\r\n",
         {":2: warning: nothing holds it to the ceiling", ":3: warning: nothing holds it"}},
    };
    for (const Case& c : cases) {
        Report report = checkLevelText(c.level);
        std::vector<std::string> warnings = linesWith(report.out, "warning:");
        // The number is compared first, so an unexpected extra warning fails too. It has to be an
        // ASSERT: the loop below indexes c.warnings by the position in warnings.
        ASSERT_EQ(warnings.size(), c.warnings.size()) << c.what << "\n" << report.out;
        for (std::size_t i = 0; i < warnings.size(); ++i) {
            EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos)
                << c.what << ": " << warnings[i];
        }
    }
}

// A level of n bubbles in rows of eight touching ones from the ceiling down.
std::u16string rowsOfBubbles(int n) {
    std::u16string level;
    for (int i = 0; i < n; ++i) {
        // Centres are 64 apart, so neighbours touch without overlapping: i = 7 gives x 480 and y
        // 32, and i = 8 starts the next row at x 32 and y 96. Three colours in turn keep every
        // colour number within 0..7.
        std::string entry = "b " + std::to_string(32 + 64 * (i % 8)) + " " +
                            std::to_string(32 + 64 * (i / 8)) + " " + std::to_string(i % 3) +
                            "\r\n";
        // The text is plain ASCII, so widening each char gives the right 16-bit unit.
        level += std::u16string(entry.begin(), entry.end());
    }
    return level;
}

// The game draws each frame from a list of 100 entries: the background, the bubbles, the
// launcher's and the two aim marks. The warning comes where the game starts to leave something
// out, says what, and sits on the line of the bubble that crowds it first; the game's own first
// frame shows the same.
TEST(CheckLevel, WarnsOfWhatACrowdedDrawListLeavesOut) {
    struct Case {
        int bubbles;
        int marksDrawn;
        bool launcherDrawn;
        const char* warning; // empty: none
    };
    // With 96 bubbles the list is exactly full: 1 background + 96 bubbles + 1 launcher + 2 marks =
    // 100. Each further bubble costs one entry: 97 takes the near mark, 98 the far one too and 99
    // the launcher's bubble. At 101 only 99 bubbles fit beside the background. The line stays 97
    // throughout, because that bubble is the first one too many.
    const Case cases[] = {
        {96, 2, true, ""},
        {97, 1, true,
         ":97: warning: 97 bubbles leave the game's draw list of 100 entries no room for the near "
         "aim mark: the player aims without it; every shot that clears nothing adds a bubble and "
         "takes the far mark next, then the launcher"},
        {98, 0, true,
         ":97: warning: 98 bubbles leave the game's draw list of 100 entries no room for the aim "
         "marks: the player aims without them; every shot that clears nothing adds a bubble and "
         "takes the launcher next"},
        {99, 0, false,
         ":97: warning: 99 bubbles leave the game's draw list of 100 entries no room for the "
         "launcher's bubble or the aim marks: the player sees neither what nor where they shoot"},
        {101, 0, false,
         ":97: warning: 101 bubbles leave the game's draw list of 100 entries no room for the "
         "launcher's bubble or the aim marks: the player sees neither what nor where they shoot, "
         "nor the bubbles after the 99th"},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        std::string level = folder.write("Level-0.txt", utf16le(rowsOfBubbles(c.bubbles)));
        // Only the draw list's warnings are picked out, since these levels cause others: from the
        // 57th bubble on, the rows lie at y 480 and lower, below the launcher line.
        std::vector<std::string> warnings = linesWith(check(level).out, "draw list");
        ASSERT_EQ(warnings.size(), *c.warning == '\0' ? 0u : 1u) << c.bubbles;
        if (!warnings.empty()) {
            // The whole line is compared here, beginning with the path of the level as it was
            // passed in.
            EXPECT_EQ(warnings[0], level + c.warning);
        }

        // The game itself draws the same file for one frame, so the checker's warning is held
        // against what the program really puts on the screen.
        testing_support::Outcome run = testing_support::runTraced(
            VANTREL_PROGRAM, {"--headless", "--frames", "1", "--level", level}, folder);
        int drawn = 0;
        int marks = 0;
        for (const std::string& blit : testing_support::callsOf(run, "Blt")) {
            if (testing_support::fieldOf(blit, "flags") == "32768") { // from the sprite sheet
                ++drawn;
                // The marks are told from the other sprites by their source rectangle in the
                // sheet. They are counted in drawn as well and have to be taken off again below.
                marks += testing_support::fieldOf(blit, "src") == "[128,64,159,96]";
            }
        }
        EXPECT_EQ(marks, c.marksDrawn) << c.bubbles;
        const int background = 1;
        // What is left after the marks and the background are the bubbles and perhaps the
        // launcher's. With 96 bubbles that is 100 - 2 - 1 = 97, one more than the level has, so
        // the launcher was drawn. With 99 it is 100 - 0 - 1 = 99, no more than the bubbles alone,
        // so it was not.
        EXPECT_EQ(drawn - marks - background > std::min(c.bubbles, 99), c.launcherDrawn)
            << c.bubbles;
    }
}

// A file without a zero byte is text that was never converted: as a level it could give no
// bubble, since every digit, space and line end has a zero high byte in the game's form.
TEST(CheckLevel, SaysToConvertFirstATextThatIsNotALevelYet) {
    struct Case {
        const char* what;
        std::string bytes;
        int exitCode;
    };
    // The test is for a zero byte and not for the encoding: the units 4141 and 4242 are proper
    // UTF-16, yet their four bytes are all nonzero, so they are refused like plain text. Only the
    // last case has zero bytes and is checked as a level.
    const Case cases[] = {
        {"ASCII of an odd length", "R 1 2 3\n", 1},
        {"ASCII of an even length, also valid UTF-16", "R 1 2 3\r\n", 1},
        {"UTF-8", "R\xC3\xA9 256 32 4\n", 1},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFR 256 32 4\r\n", 1},
        {"16-bit units without a zero byte, which give no bubble either", utf16le(u"\x4141\x4242"),
         1},
        {"the game's form", utf16le(u"R 1 2 3\r\n"), 0},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        std::string path = folder.write("mine.txt", c.bytes);
        Report report = check(path);
        EXPECT_EQ(report.exitCode, c.exitCode) << c.what;
        // A refused file gets no report at all, only the one error line, which names the path
        // twice so that the suggested command can be copied.
        if (c.exitCode == 1) {
            EXPECT_EQ(report.out, "") << c.what;
            EXPECT_EQ(report.err, "vantrel-level: " + path +
                                      ": UTF-8 or ASCII text, not a level in the game's form (it "
                                      "has no zero byte, which every level with a bubble has): "
                                      "convert it first: vantrel-level convert " +
                                      path + " OUT\n")
                << c.what;
        }
    }
}

TEST(CheckLevel, WarnsOfWhatTheLoaderDoesToTheFile) {
    TemporaryFolder folder;
    using namespace std::string_literals;
    Report nul = check(folder.write("nul.txt", utf16le(u"R 1 2 3\r\nG 4\0 5 6\r\nB 7 8 1"s)));
    EXPECT_EQ(linesWith(nul.out, ":2: warning: a NUL unit ends the text here").size(), 1u)
        << nul.out;
    EXPECT_EQ(bubbleRows(nul.out), 1u);

    // The length is given because the text contains zero bytes. The literal is split before each
    // digit, since a \0 followed directly by 1 or 2 would be read as one octal escape. The 13
    // bytes are six whole units and a lone '3', which still has to be read as the colour.
    std::string odd = folder.write("odd.txt", std::string("R\0 \0"
                                                          "1\0 \0"
                                                          "2\0 \0"
                                                          "3",
                                                          13));
    Report stray = check(odd);
    EXPECT_EQ(linesWith(stray.out, ":1: warning: the file has an odd number of bytes").size(), 1u)
        << stray.out;
    EXPECT_EQ(
        linesWith(stray.out, "R        1          2          3 cyan cross         bubble").size(),
        1u);
}

TEST(CheckLevel, ExitCodeSaysWhetherTheFileGivesABubbleOrCannotBeRead) {
    TemporaryFolder folder;
    // One byte above the limit, which makes the 32769 in the message expected below.
    std::string oversized = folder.write("big.txt", std::string(kLargestLevelFile + 1, ' '));
    // The game opens only regular files, so it starts with an empty field on a FIFO, with or
    // without a writer (one that would block a reader waiting for it).
    std::string lonely = folder.file("lonely.fifo");
    std::string fed = folder.file("fed.fifo");
    ASSERT_EQ(mkfifo(lonely.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(fed.c_str(), 0600), 0);
    // Opening for both directions does not wait for another process on Linux, whereas a write-only
    // open with O_NONBLOCK fails while nobody reads.
    const int writer = open(fed.c_str(), O_RDWR | O_NONBLOCK);
    const std::string bubble = utf16le(u"R 1 2 3");
    // The FIFO now holds a valid bubble, so a checker that simply read it would report success.
    // The case passes only if the kind of file is looked at before its content.
    ASSERT_EQ(write(writer, bubble.data(), bubble.size()), static_cast<ssize_t>(bubble.size()));
    struct Case {
        const char* what;
        std::string path;
        int exitCode;
        const char* error;
    };
    // Exit code 0 means at least one bubble, 1 a file that was read but gives none, and 2 a file
    // that the game would not read. An empty file is therefore a 1 and not an error.
    const Case cases[] = {
        {"a bubble", folder.write("one.txt", utf16le(u"R 1 2 3")), 0, ""},
        {"an empty file", folder.write("empty.txt", ""), 1, ""},
        {"only comments and junk", folder.write("junk.txt", utf16le(u"# note\r\njunk;# x")), 1, ""},
        {"a missing file", folder.file("missing.txt"), 2, "cannot be read: No such file"},
        {"a folder", folder.file(""), 2, "cannot be read: a folder"},
        {"above the largest level", oversized, 2,
         "cannot be read: 32769 bytes: the game reads no level file larger than 32768 bytes"},
        {"a FIFO without a writer", lonely, 2,
         "cannot be read: a FIFO: the game reads its level only from a regular file"},
        {"a FIFO with a writer", fed, 2, "cannot be read: a FIFO"},
        {"a device", "/dev/zero", 2, "cannot be read: a device"},
    };
    for (const Case& c : cases) {
        Report report = check(c.path);
        EXPECT_EQ(report.exitCode, c.exitCode) << c.what;
        EXPECT_NE(report.err.find(c.error), std::string::npos) << c.what << ": " << report.err;
        if (c.exitCode == 1) {
            EXPECT_EQ(
                linesWith(report.out, "no bubble: the game starts with an empty field").size(), 1u)
                << c.what;
        }
    }
    // Closed only after the loop: with its last descriptor gone, the FIFO would lose the waiting
    // bytes and be one without a writer.
    close(writer);
}

} // namespace
