// The page's input as the handheld's: the html5 event callbacks queue what happened, and the
// backend delivers it at the program's next idle moment, where the window system may be touched.
#pragma once

#include <cstdint>
#include <vector>

namespace emulator::web {

struct PageInput {
    // Taps come from the mouse and from extra fingers; one finger at a time is followed from its
    // touch down (FingerDown, FingerMove, FingerUp) so the backend can tell a tap from a drag.
    enum class Kind { Key, Tap, FingerDown, FingerMove, FingerUp, Wheel, Motion, Visibility };
    Kind kind;
    std::uint32_t virtualKey = 0;
    std::uint32_t scanCode = 0;
    bool control = false;
    int x = 0, y = 0;       // screen pixels (Tap, Finger...; a moving finger may leave the screen)
    bool cancelled = false; // FingerUp: the browser took the touch over
    bool wheelUp = false;   // Wheel
    float motion[3]{};      // m/s^2 in the device's frame, including gravity (Motion)
    bool visible = true;    // Visibility
};

// Registers the callbacks on the window and the canvas.
void listenToPage();
// Reads the game pads (the page has no events for their buttons) and queues what was pressed.
void pollGamepads();
// What arrived since the last call, oldest first.
std::vector<PageInput> takeInput();
bool inputWaiting();

} // namespace emulator::web
