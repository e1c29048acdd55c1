// Scripted input for a run: one event per line, "FRAME EVENT ARGS...", '#' starts a comment. An
// event is due at the start of its frame interval (virtual time FRAME x 40 ms).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace emulator {

enum class EventKind {
    Key,    // key: virtualKey, scanCode
    Wheel,  // wheel: direction -1 (up) or +1 (down)
    Ctrl,   // accelerator chord: virtualKey of the letter
    Tap,    // tap: x, y in client coordinates
    Tilt,   // tilt: the accelerometer vector from then on
    Rotate, // rotate: degrees
    Deactivate,
    Activate,
    SoftKey, // softkey: index 0 (left) or 1 (right)
    Menu,    // menu: label of the popup item
    DialogOk,
    DialogClose,
    Close,
};

struct ScriptEvent {
    std::int64_t frame = 0;
    EventKind kind = EventKind::Close;
    int line = 0;
    std::uint32_t virtualKey = 0;
    std::uint32_t scanCode = 0;
    int direction = 0;
    int x = 0;
    int y = 0;
    float tilt[3] = {0.0f, 0.0f, 0.0f};
    int degrees = 0;
    int softKey = 0;
    std::string label;
};

// Largest frame number a script or an option may name (keeps FRAME x 40 ms far from overflow).
constexpr std::int64_t kMaxFrame = 1000000000;

// Parses a whole script. On the first bad line returns false with error "line N: <what was
// expected>" and leaves events partly filled. Any byte sequence is acceptable input.
bool parseScript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error);

} // namespace emulator
