// The page's input as the handheld's: the html5 event callbacks queue what happened, and the
// backend delivers it at the program's next idle moment, where the window system may be touched.
#pragma once

#include <cstdint>
#include <vector>

namespace emulator::web {

struct PageInput {
    enum class Kind { Key, Tap, Wheel, Motion, Visibility };
    Kind kind;
    std::uint32_t virtualKey = 0;
    std::uint32_t scanCode = 0;
    bool control = false;
    int x = 0, y = 0;     // screen pixels (Tap)
    bool wheelUp = false; // Wheel
    float motion[3]{};    // m/s^2 in the device's frame, including gravity (Motion)
    bool visible = true;  // Visibility
};

// Registers the callbacks on the window and the canvas.
void listenToPage();
// Reads the game pads (the page has no events for their buttons) and queues what was pressed.
void pollGamepads();
// What arrived since the last call, oldest first.
std::vector<PageInput> takeInput();
bool inputWaiting();

} // namespace emulator::web
