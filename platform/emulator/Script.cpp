/*
 * Reads a script line by line into events. parseScript strips the comment, parseLine reads the
 * frame number and looks the second word up in kEvents, and the parser found there fills the
 * fields its kind of event uses. Errors travel back as text: an empty string means success, an
 * event parser returns only the form it expected, parseLine puts "expected" in front and
 * parseScript adds the line number. Words are views into the script text, and only a menu label is
 * copied into its event.
 */
#include "Script.h"

#include "Keys.h"
#include "Numbers.h"

#include <cctype>

namespace emulator {
namespace {

// Runs of whitespace count as one separator, and the carriage return of a CRLF line ending is
// whitespace too, so it never becomes part of a word. A blank line gives an empty list.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
        std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// A word from the file, shown safely in a one-line message.
std::string quoted(std::string_view word) {
    // A word of 40 bytes shows its first 32 and then three dots. Bytes outside printable ASCII
    // become question marks, so control characters do not reach the terminal.
    constexpr std::size_t kShown = 32;
    std::string shown = "'";
    for (std::size_t i = 0; i < word.size() && i < kShown; ++i) {
        unsigned char c = static_cast<unsigned char>(word[i]);
        shown += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    return shown + (word.size() > kShown ? "...'" : "'");
}

// Fills event from words[1..]; returns what was expected when they do not fit, else empty.
using EventParser = std::string (*)(const std::vector<std::string_view>& words, ScriptEvent& event);

std::string parseKey(const std::vector<std::string_view>& words, ScriptEvent& event) {
    const std::string expected = "key NAME: " + scriptKeyNames() + " or a key code 1..255";
    if (words.size() != 3) {
        return expected;
    }
    // Names are tried before numbers; virtualKey 0 means that no name matched. A key given by its
    // code carries scan code 0.
    DeviceKey named = keyNamedInScript(words[2]);
    if (named.virtualKey != 0) {
        event.virtualKey = named.virtualKey;
        event.scanCode = named.scanCode;
        return {};
    }
    std::int64_t code = 0;
    if (!parseInteger(words[2], 1, 255, code)) {
        return expected;
    }
    event.virtualKey = static_cast<std::uint32_t>(code);
    event.scanCode = 0;
    return {};
}

std::string parseWheel(const std::vector<std::string_view>& words, ScriptEvent& event) {
    if (words.size() == 3 && (words[2] == "up" || words[2] == "down")) {
        event.direction = words[2] == "up" ? -1 : 1;
        return {};
    }
    return "wheel up|down";
}

std::string parseCtrl(const std::vector<std::string_view>& words, ScriptEvent& event) {
    if (words.size() == 3 && words[2].size() == 1 &&
        std::isalpha(static_cast<unsigned char>(words[2][0]))) {
        // Virtual-key codes of letters equal their uppercase ASCII codes, so s and S both give
        // 0x53.
        event.virtualKey = static_cast<std::uint32_t>(std::toupper(words[2][0]));
        return {};
    }
    return "ctrl LETTER (A..Z)";
}

std::string parseTap(const std::vector<std::string_view>& words, ScriptEvent& event) {
    std::int64_t x = 0;
    std::int64_t y = 0;
    // The bounds let both values fit an int, so the casts below lose nothing.
    if (words.size() == 4 && parseInteger(words[2], -100000, 100000, x) &&
        parseInteger(words[3], -100000, 100000, y)) {
        event.x = static_cast<int>(x);
        event.y = static_cast<int>(y);
        return {};
    }
    return "tap X Y (client coordinates, whole numbers)";
}

std::string parseTilt(const std::vector<std::string_view>& words, ScriptEvent& event) {
    if (words.size() == 5 && parseFloat(words[2], event.tilt[0]) &&
        parseFloat(words[3], event.tilt[1]) && parseFloat(words[4], event.tilt[2])) {
        return {};
    }
    return "tilt X Y Z (three numbers)";
}

std::string parseRotate(const std::vector<std::string_view>& words, ScriptEvent& event) {
    std::int64_t degrees = 0;
    // The range alone would let 45 through; isRotationAngle then decides which numbers within it
    // count.
    if (words.size() == 3 && parseInteger(words[2], 0, 270, degrees) && isRotationAngle(degrees)) {
        event.degrees = static_cast<int>(degrees);
        return {};
    }
    return "rotate 0|90|180|270";
}

std::string parseSoftKey(const std::vector<std::string_view>& words, ScriptEvent& event) {
    if (words.size() == 3 && (words[2] == "left" || words[2] == "right")) {
        event.softKey = words[2] == "left" ? 0 : 1;
        return {};
    }
    return "softkey left|right";
}

std::string parseMenu(const std::vector<std::string_view>& words, ScriptEvent& event) {
    if (words.size() == 3) {
        // Words are split at whitespace, so a label with a space in it gives too many words and is
        // refused.
        event.label = std::string(words[2]);
        return {};
    }
    return "menu ITEM (the label of a popup item, such as about)";
}

std::string parseDialog(const std::vector<std::string_view>& words, ScriptEvent& event) {
    if (words.size() == 3 && (words[2] == "ok" || words[2] == "close")) {
        // Replaces the kind that parseLine took from the table, so parseLine must set it before it
        // calls the parser.
        event.kind = words[2] == "ok" ? EventKind::DialogOk : EventKind::DialogClose;
        return {};
    }
    return "dialog ok|close";
}

std::string parseBare(const std::vector<std::string_view>& words, ScriptEvent&) {
    // The text completes parseLine's prefix, as in "expected close with nothing after it".
    return words.size() == 2 ? std::string() : std::string(words[1]) + " with nothing after it";
}

struct EventSyntax {
    const char* name;
    EventKind kind;
    EventParser parse;
};

// A new event needs a row here and its name in the list that parseLine prints for an unknown
// event. The kind in the dialog row is provisional, since parseDialog chooses between ok and
// close.
constexpr EventSyntax kEvents[] = {
    {"key", EventKind::Key, parseKey},
    {"wheel", EventKind::Wheel, parseWheel},
    {"ctrl", EventKind::Ctrl, parseCtrl},
    {"tap", EventKind::Tap, parseTap},
    {"tilt", EventKind::Tilt, parseTilt},
    {"rotate", EventKind::Rotate, parseRotate},
    {"deactivate", EventKind::Deactivate, parseBare},
    {"activate", EventKind::Activate, parseBare},
    {"softkey", EventKind::SoftKey, parseSoftKey},
    {"menu", EventKind::Menu, parseMenu},
    {"dialog", EventKind::DialogOk, parseDialog},
    {"close", EventKind::Close, parseBare},
};

// One non-empty line; returns the error text (without the line number) or empty.
std::string parseLine(std::string_view line, ScriptEvent& event) {
    std::vector<std::string_view> words = splitWords(line);
    // words[0] exists because parseScript skips lines without words.
    if (!parseInteger(words[0], 0, kMaxFrame, event.frame)) {
        return "expected a frame number 0.." + std::to_string(kMaxFrame) + " first, got " +
               quoted(words[0]);
    }
    if (words.size() < 2) {
        return "expected an event after the frame number";
    }
    for (const EventSyntax& syntax : kEvents) {
        if (words[1] == syntax.name) {
            event.kind = syntax.kind;
            std::string expected = syntax.parse(words, event);
            return expected.empty() ? expected : "expected " + expected;
        }
    }
    return "unknown event " + quoted(words[1]) +
           "; expected key, wheel, ctrl, tap, tilt, rotate, deactivate, activate, softkey, "
           "menu, dialog or close";
}

} // namespace

bool parseScript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error) {
    int lineNumber = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t end = text.find('\n', position);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(position, end - position);
        position = end + 1;
        ++lineNumber;
        // Without a # find gives npos and substr keeps the whole line. A # inside a word also
        // starts a comment, so a menu label cannot contain one.
        line = line.substr(0, line.find('#'));
        if (splitWords(line).empty()) {
            continue;
        }
        ScriptEvent event;
        event.line = lineNumber;
        std::string problem = parseLine(line, event);
        // Equal frames are allowed and keep their script order. The check also covers events that
        // were already in the vector when parseScript was called.
        if (problem.empty() && !events.empty() && event.frame < events.back().frame) {
            problem = "frame " + std::to_string(event.frame) + " comes after frame " +
                      std::to_string(events.back().frame) + "; events must be in frame order";
        }
        if (!problem.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + problem;
            return false;
        }
        events.push_back(event);
    }
    return true;
}

} // namespace emulator
