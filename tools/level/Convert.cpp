#include "tools/level/Convert.h"

#include "level/LevelEntries.h"
#include "level/LevelLoader.h"
#include "tools/level/Files.h"
#include "tools/level/LevelFile.h"
#include "tools/level/LineIndex.h"
#include "tools/level/Utf.h"

#include <cstdio>
#include <ostream>

namespace level_tool {
namespace {

constexpr int kWritten = 0;
constexpr int kRefused = 1;
constexpr int kUnreadable = 2;

// Every three bytes of UTF-8 give at least two of the level, so no larger source fits the
// largest level file; three more for a byte-order mark.
constexpr std::size_t kLargestSource = kLargestLevelFile / 2 * 3 + 3;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

struct Refusal {
    int line = 0;
    std::string reason;
};

std::string hexByte(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

std::string hexUnit(char16_t unit) {
    char text[8];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(unit));
    return text;
}

std::string littleEndianBytes(const std::u16string& units) {
    std::string bytes;
    for (char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// The next line end at or after from: its position (npos for none) and its length.
template <class Text>
std::pair<std::size_t, std::size_t> lineEnd(const Text& text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\n') {
            return {i, 1};
        }
        if (text[i] == '\r') {
            return {i, i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1};
        }
    }
    return {std::string::npos, 0};
}

// The source's lines, each end made CR LF.
bool levelFromUtf8(std::string_view source, std::u16string& level, Refusal& refusal) {
    std::size_t position = 0;
    for (refusal.line = 1;; ++refusal.line) {
        auto [end, endLength] = lineEnd(source, position);
        std::string_view line = source.substr(position, end - position);
        std::size_t nul = line.find('\0');
        if (nul != std::string_view::npos) {
            refusal.reason = "a NUL character: the game reads nothing after one";
            return false;
        }
        std::u16string units;
        std::size_t broken = 0;
        if (!utf16FromUtf8(line, units, broken)) {
            refusal.reason = "not UTF-8 (byte " + hexByte(line[broken]) + ")";
            return false;
        }
        level += units;
        if (end == std::string::npos) {
            return true;
        }
        level += u"\r\n";
        position = end + endLength;
    }
}

// The level's lines, each CR LF made LF.
bool utf8FromLevel(std::u16string_view level, std::string& text, Refusal& refusal) {
    std::size_t position = 0;
    for (refusal.line = 1;; ++refusal.line) {
        auto [end, endLength] = lineEnd(level, position);
        std::u16string_view line = level.substr(position, end - position);
        std::size_t nul = line.find(u'\0');
        if (nul != std::u16string_view::npos) {
            refusal.reason = "a NUL unit: the game reads nothing after one";
            return false;
        }
        std::string utf8;
        std::size_t broken = 0;
        if (!utf8FromUtf16(line, utf8, broken)) {
            refusal.reason =
                "a lone surrogate (" + hexUnit(line[broken]) + "), which UTF-8 cannot carry";
            return false;
        }
        text += utf8;
        if (end == std::string::npos) {
            return true;
        }
        if (endLength != 2) {
            refusal.reason = level[end] == u'\r'
                                 ? "a CR without LF: it would come back as CR LF, and an LF "
                                   "after a CR changes how the game reads the next line"
                                 : "an LF without CR: the game does not end an entry there, "
                                   "but it would come back as CR LF, which does";
            return false;
        }
        text += '\n';
        position = end + endLength;
    }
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
    if (!writeFile(out, bytes, error)) {
        err << "vantrel-level: " << out << ": cannot be written: " << error << '\n';
        return kUnreadable;
    }
    return kWritten;
}

} // namespace

int convertToLevel(const std::string& in, const std::string& out, std::ostream& err) {
    std::string source;
    std::string error;
    switch (readFile(in, kLargestSource, source, error)) {
    case ReadResult::Failed:
        err << "vantrel-level: " << in << ": cannot be read: " << error << '\n';
        return kUnreadable;
    case ReadResult::TooLarge:
        return refuse(err, in, {0, error + ": larger than any level the game reads"});
    case ReadResult::Read:
        break;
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
    std::string bytes = littleEndianBytes(level);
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
    std::string error;
    if (!readLevelFile(in, file, error)) {
        err << "vantrel-level: " << in << ": cannot be read: " << error << '\n';
        return kUnreadable;
    }
    std::u16string_view level(file.text.get(), file.bytes.size() / 2);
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
