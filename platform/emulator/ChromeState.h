// What the chrome shows, so that a backend draws it again only when that changes: drawing it means
// rasterising text. While a popup or dialog lies over the client area, where the program's frames
// may draw over it, it is drawn on every picture.
#pragma once

#include "machine/Screen.h"

#include <cstdint>
#include <string>

namespace emulator {

struct ChromeState {
    std::u16string title, leftKey, rightKey;
    int width = 0, height = 0;
    bool ledLit = false;
    std::uint32_t ledColor = 0;
    bool overlay = true;

    // The chrome as the window system and the device profile have it now, on this screen.
    static ChromeState now(const machine::Screen& screen);
    bool sameAs(const ChromeState& other) const;
};

// Draws the chrome on screen unless drawn (what it showed when last drawn) still holds; drawn
// then holds what it shows.
void drawChromeIfChanged(machine::Screen& screen, ChromeState& drawn);

} // namespace emulator
