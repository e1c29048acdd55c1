/*
 * Prints what becomes of each entry in a level file, then the field those entries add up to and
 * the warnings about it. checkLevel loads the file and refuses eight-bit text, while reportLevel
 * does the printing and also serves callers that already hold the file. The text is walked twice:
 * once by the entry reader, for the rows, and once by Board, for the field. The first pass leaves
 * a Listing, whose line numbers tie the warnings about the board back to lines of the file, so it
 * has to run before them.
 */
#include "tools/level/Check.h"

#include "game/Board.h"
#include "level/LevelEntries.h"
#include "tools/level/LevelFile.h"
#include "tools/level/LevelWarnings.h"
#include "tools/level/LineIndex.h"
#include "tools/level/Shown.h"
#include "tools/level/TextForm.h"

#include <cstdio>
#include <ostream>
#include <vector>

namespace level_tool {
namespace {

// Picks the list of missing fields by how many were read: 2 means tag and x are there, so "y,
// colour" is named. The table covers 0 to 3 only, so call this just for an entry whose fate is
// FieldsMissing.
std::string missingFields(const LevelEntry& entry) {
    static const char* const kMissing[] = {"tag, x, y, colour", "x, y, colour", "y, colour",
                                           "colour"};
    std::string text = std::string("no bubble: fields missing: ") + kMissing[entry.fieldsRead];
    // The more telling causes are tested first, since an entry starting with a mark or '#' may
    // also have stopped after one field.
    if (entry.tag[0] == u'\xFEFF') {
        return text + " (a byte-order mark, which the game reads as part of the first entry)";
    }
    if (entry.tag[0] == u'#') {
        return text + " (a '#' starts a comment only at the start of the file or after ';')";
    }
    if (entry.fieldsRead == 1) {
        return text + " (x is not a number, or the tag is longer than four characters)";
    }
    return text;
}

std::string fateOf(const LevelEntry& entry, const char16_t* text) {
    std::string fate;
    switch (entry.fate) {
    case EntryFate::Bubble:
        fate = "bubble";
        break;
    case EntryFate::Comment:
        fate = "comment";
        break;
    case EntryFate::Blank:
        fate = "nothing (white space only)";
        break;
    case EntryFate::FieldsMissing:
        fate = missingFields(entry);
        break;
    case EntryFate::ColorOutOfRange:
        fate = "no bubble: colour " + std::to_string(entry.color) + " is outside 0..7";
        break;
    case EntryFate::PositionNotFinite:
        fate = "no bubble: the position is not finite";
        break;
    }
    // The cut is added to whatever fate was chosen, because a cut entry can still be a bubble or a
    // comment. The start is an index into the whole text, so text must be the buffer the entry was
    // read from.
    if (entry.cut) {
        char16_t lost = text[entry.start + kLongestEntry];
        fate += "; cut at the 63rd unit: the 64th, '" + shownUnits(std::u16string_view(&lost, 1)) +
                "', is lost and the next entry starts after it";
    }
    return fate;
}

void printEntry(std::ostream& out, int line, const LevelEntry& entry, const char16_t* text) {
    // Fields count from 1 in reading order, so an entry with two fields read shows its tag and x,
    // then a dash for y and for colour.
    auto field = [&](int number, const std::string& value) {
        return entry.fieldsRead >= number ? value : std::string("-");
    };
    // snprintf cuts a row that would overflow the buffer. The fate can be long, so it is streamed
    // separately and never cut.
    char row[160];
    std::snprintf(row, sizeof row, "%5d  %-8s %-10s %-10s %-20s ", line,
                  field(1, shownUnits(entry.tag)).c_str(), field(2, shownNumber(entry.x)).c_str(),
                  field(3, shownNumber(entry.y)).c_str(),
                  field(4, shownColor(entry.color)).c_str());
    out << row << fateOf(entry, text) << '\n';
}

struct Listing {
    std::vector<int> lineOfBubble; // in board order
    std::size_t end = 0;           // the index of the zero that ends the text
};

// The entries, one row each. Blank entries, such as the LF after the last line end, are left out
// unless they were cut.
Listing printEntries(std::ostream& out, const char16_t* text, const LineIndex& lines) {
    Listing listing;
    std::vector<int>& lineOfBubble = listing.lineOfBubble;
    out << " line  tag      x          y          colour               what the game makes of it\n";
    listing.end = readLevelEntries(text, [&](const LevelEntry& entry) {
        int line = lines.lineOf(entry, text);
        // Recorded apart from the printing below, so that the list holds one line for each bubble
        // entry, in reading order.
        if (entry.fate == EntryFate::Bubble) {
            lineOfBubble.push_back(line);
        }
        if (entry.fate != EntryFate::Blank || entry.cut) {
            printEntry(out, line, entry, text);
        }
    });
    return listing;
}

void printField(std::ostream& out, const Board& board) {
    if (board.bubbleCount() == 0) {
        out << "no bubble: the game starts with an empty field and reads the file again in "
               "every frame\n";
        return;
    }
    // One bubble is the launcher's and is left out of the number: a count of 2 prints "1 bubble".
    // The return above also keeps loaded() from being used on an empty board.
    out << board.bubbleCount() - 1 << (board.bubbleCount() == 2 ? " bubble" : " bubbles")
        << " in colours";
    const char* separator = " ";
    for (int color = 0; color < 8; ++color) {
        // Bit n stands for colour n, so a set of 5 lists colours 0 and 2.
        if (board.colorSet() & (1u << color)) {
            out << separator << shownColor(color);
            separator = ", ";
        }
    }
    out << "; the launcher starts with colour " << shownColor(board.loaded()->color()) << '\n';
}

// What the loader does to the file before the entries are read.
void printFileWarnings(std::ostream& out, const std::string& path, const LevelFile& file,
                       std::size_t end, const LineIndex& lines) {
    // Without a NUL of its own, the text ends at the zero added after the file's units, where end
    // equals units().
    if (end < file.units()) {
        out << path << ':' << lines.lineOf(end)
            << ": warning: a NUL unit ends the text here: the game reads nothing after it\n";
    }
    if (file.bytes.size() % 2 != 0) {
        out << path << ':' << lines.lineOf(file.units() - 1)
            << ": warning: the file has an odd number of bytes: the game reads the last byte as "
               "a unit of its own\n";
    }
}

} // namespace

int checkLevel(const std::string& path, std::ostream& out, std::ostream& err) {
    LevelFile file;
    if (!readLevelFile(path, file, err)) {
        return 2;
    }
    // Tested before any row is printed, so a refused file leaves out untouched.
    if (isEightBitText(file.bytes)) {
        err << "vantrel-level: " << path << ": " << convertItFirst(path) << '\n';
        return 1;
    }
    return reportLevel(path, file, out);
}

// The file must already be laid out, as its text is used here without a check. Warnings don't
// change the result; only an empty board gives 1.
int reportLevel(const std::string& name, const LevelFile& file, std::ostream& out) {
    const char16_t* text = file.text.get();
    LineIndex lines(text, file.units());
    Listing listing = printEntries(out, text, lines);

    Board board;
    board.parseLevel(text);
    printField(out, board);
    printFileWarnings(out, name, file, listing.end, lines);
    for (const LevelWarning& warning : levelWarnings(board, listing.lineOfBubble)) {
        out << name << ':' << warning.line << ": warning: " << warning.text << '\n';
    }
    return board.bubbleCount() == 0 ? 1 : 0;
}

} // namespace level_tool
