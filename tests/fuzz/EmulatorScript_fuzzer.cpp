// Any bytes as an input script: a script either parses into events the emulator can deliver as
// they stand, or is refused with one printable line that names the offending line.
#include "emulator/Script.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Traps in every build, where assert would vanish under NDEBUG.
void require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

bool inRange(std::int64_t value, std::int64_t minimum, std::int64_t maximum) {
    return value >= minimum && value <= maximum;
}

// Checks the fields that matter to the event's kind; a kind without a case has only its frame
// checked.
void checkEvent(const emulator::ScriptEvent& event) {
    using emulator::EventKind;
    require(inRange(event.frame, 0, emulator::kMaxFrame));
    switch (event.kind) {
    case EventKind::Key:
    case EventKind::Ctrl:
        require(inRange(event.virtualKey, 1, 255));
        break;
    case EventKind::Wheel:
        require(event.direction == -1 || event.direction == 1);
        break;
    case EventKind::Rotate:
        require(event.degrees == 0 || event.degrees == 90 || event.degrees == 180 ||
                event.degrees == 270);
        break;
    case EventKind::SoftKey:
        require(event.softKey == 0 || event.softKey == 1);
        break;
    case EventKind::Menu:
        require(!event.label.empty());
        break;
    default:
        break;
    }
}

void checkError(const std::string& error, std::size_t lineCount) {
    require(error.rfind("line ", 0) == 0);
    std::size_t colon = error.find(':');
    require(colon != std::string::npos && colon > 5 && colon + 2 < error.size());
    std::int64_t line = std::stoll(error.substr(5, colon - 5));
    require(inRange(line, 1, static_cast<std::int64_t>(lineCount)));
    for (char c : error) {
        // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; a
        // newline, 0x0A, fails it too.
        require(c >= 0x20 && c < 0x7F);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<emulator::ScriptEvent> events;
    std::string error;
    if (emulator::parseScript(text, events, error)) {
        int previousLine = 0;
        std::int64_t previousFrame = 0;
        for (const emulator::ScriptEvent& event : events) {
            checkEvent(event);
            // Lines must strictly rise, as one line makes at most one event, while frames may
            // repeat. Starting at 0 makes the first line at least 1.
            require(event.line > previousLine && event.frame >= previousFrame);
            previousLine = event.line;
            previousFrame = event.frame;
        }
    } else {
        // Text without a newline still has one line, and "a\n" counts as two.
        std::size_t lines = 1;
        for (char c : text) {
            lines += c == '\n';
        }
        checkError(error, lines);
    }
    return 0;
}
