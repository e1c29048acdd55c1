#include "tools/level/Convert.h"

#include "level/LevelEntries.h"
#include "level/LevelLoader.h"
#include "machine/Utf.h"
#include "machine/WholeFile.h"
#include "tools/level/Files.h"
#include "tools/level/LevelFile.h"
#include "tools/level/LineIndex.h"
#include "tools/level/Shown.h"
#include "tools/level/TextForm.h"

#include <cstdio>
#include <ostream>

namespace level_tool {
namespace {

constexpr int kWritten = 0;
constexpr int kRefused = 1;
constexpr int kFileError = 2;

// Every three bytes of UTF-8 give at least two of the level, so no larger source fits the
// largest level file; three more for a byte-order mark.
constexpr std::size_t kLargestSource = kLargestLevelFile / 2 * 3 + 3;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The units as UTF-16LE bytes, whatever the host's byte order.
std::string utf16leBytes(std::u16string_view units) {
    std::string bytes;
    for (char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

struct Refusal {
    int line = 0;
    std::string reason;
};

std::string hexByte(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// Calls onLine(line, ending, number) for each line of text, ending being its line end (empty on a
// last line without one); stops, returning false, as soon as onLine does.
template <class Text, class OnLine> bool eachLine(Text text, OnLine onLine) {
    using Unit = typename Text::value_type;
    const Unit lineEnds[] = {Unit('\r'), Unit('\n')};
    std::size_t position = 0;
    for (int number = 1;; ++number) {
        std::size_t end = text.find_first_of(Text(lineEnds, 2), position);
        if (end == Text::npos) {
            return onLine(text.substr(position), Text(), number);
        }
        bool crLf = text.substr(end, 2) == Text(lineEnds, 2);
        Text ending = text.substr(end, crLf ? 2 : 1);
        if (!onLine(text.substr(position, end - position), ending, number)) {
            return false;
        }
        position = end + ending.size();
    }
}

// The source's lines, each end made CR LF.
bool levelFromUtf8(std::string_view source, std::u16string& level, Refusal& refusal) {
    return eachLine(source, [&](std::string_view line, std::string_view ending, int number) {
        refusal.line = number;
        std::u16string units;
        std::size_t broken = 0;
        if (line.find('\0') != std::string_view::npos) {
            refusal.reason = "a NUL character: the game reads nothing after one";
        } else if (!machine::utf16FromUtf8(line, units, broken)) {
            refusal.reason = "not UTF-8 (byte " + hexByte(line[broken]) + ")";
        }
        level += units + (ending.empty() ? u"" : u"\r\n");
        return refusal.reason.empty();
    });
}

// The level's lines, each CR LF made LF.
bool utf8FromLevel(std::u16string_view level, std::string& text, Refusal& refusal) {
    return eachLine(level, [&](std::u16string_view line, std::u16string_view ending, int number) {
        refusal.line = number;
        std::string utf8;
        std::size_t broken = 0;
        if (line.find(u'\0') != std::u16string_view::npos) {
            refusal.reason = "a NUL unit: the game reads nothing after one";
        } else if (!machine::utf8FromUtf16(line, utf8, broken)) {
            refusal.reason = "a lone surrogate, " + shownUnits(line.substr(broken, 1)) +
                             ", which UTF-8 cannot carry";
        } else if (ending == u"\r") {
            refusal.reason = "a CR without LF: it would come back as CR LF, and an LF after a CR "
                             "changes how the game reads the next line";
        } else if (ending == u"\n") {
            refusal.reason = "an LF without CR: the game does not end an entry there, but it "
                             "would come back as CR LF, which does";
        }
        text += utf8 + (ending.empty() ? "" : "\n");
        return refusal.reason.empty();
    });
}

// The entries the game will cut: not refused (the game reads them in a defined way, and a long
// first-line comment is never cut), but rarely meant.
void warnOfCutEntries(const std::string& in, const std::u16string& level, std::ostream& err) {
    LineIndex lines(level.c_str(), level.size());
    readLevelEntries(level.c_str(), [&](const LevelEntry& entry) {
        if (entry.cut) {
            err << in << ':' << lines.lineOf(entry, level.c_str())
                << ": warning: the game cuts this entry at the 63rd unit (see vantrel-level "
                   "check)\n";
        }
    });
}

// A refusal of the whole file has no line.
int refuse(std::ostream& err, const std::string& in, const Refusal& refusal) {
    err << in << ':';
    if (refusal.line > 0) {
        err << refusal.line << ':';
    }
    err << " cannot convert: " << refusal.reason << '\n';
    return kRefused;
}

int write(const std::string& out, const std::string& bytes, std::ostream& err) {
    std::string error;
    if (!machine::writeWholeFile(out, bytes, error)) {
        err << "vantrel-level: " << out << ": cannot be written: " << error << '\n';
        return kFileError;
    }
    return kWritten;
}

} // namespace

int convertToLevel(const std::string& in, const std::string& out, std::ostream& err) {
    std::string source;
    std::string error;
    switch (readFile(in, kLargestSource, source, error, Source::Text)) {
    case ReadResult::Failed:
        err << "vantrel-level: " << in << ": cannot be read: " << error << '\n';
        return kFileError;
    case ReadResult::TooLarge:
        return refuse(err, in, {0, error + ": larger than any level the game reads"});
    case ReadResult::Read:
        break;
    }
    if (isLevelForm(source)) {
        return refuse(err, in,
                      {0, "a level in the game's form already, as convert writes it: nothing to "
                          "convert (vantrel-level check " +
                              in + " reads it)"});
    }
    std::string_view text = source;
    if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        text.remove_prefix(kUtf8Mark.size());
    }
    std::u16string level;
    Refusal refusal;
    if (!levelFromUtf8(text, level, refusal)) {
        return refuse(err, in, refusal);
    }
    std::string bytes = utf16leBytes(level);
    if (bytes.size() > kLargestLevelFile) {
        return refuse(err, in,
                      {0, std::to_string(bytes.size()) +
                              " bytes as a level: the game reads no level file larger "
                              "than " +
                              std::to_string(kLargestLevelFile) + " bytes"});
    }
    warnOfCutEntries(in, level, err);
    return write(out, bytes, err);
}

int convertToUtf8(const std::string& in, const std::string& out, std::ostream& err) {
    LevelFile file;
    if (!readLevelFile(in, file, err)) {
        return kFileError;
    }
    if (isEightBitText(file.bytes)) {
        return refuse(err, in,
                      {0, "UTF-8 or ASCII text already, not a level in the game's form: nothing "
                          "to convert back"});
    }
    std::u16string_view level(file.text.get(), file.bytes.size() / 2);
    // The game reads a mark there as part of the first entry; convert drops one there, as editors
    // write it.
    if (level.substr(0, 1) == u"\xFEFF") {
        return refuse(err, in,
                      {1, "a byte-order mark at the start: the game reads it as part of the first "
                          "entry, but convert would drop it coming back"});
    }
    std::string text;
    Refusal refusal;
    if (!utf8FromLevel(level, text, refusal)) {
        return refuse(err, in, refusal);
    }
    if (file.bytes.size() % 2 != 0) {
        return refuse(err, in, {refusal.line, "an odd number of bytes: the last is half a unit"});
    }
    return write(out, text, err);
}

} // namespace level_tool
