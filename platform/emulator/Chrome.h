// The handheld's own drawing on its screen: the taskbar with the title and the LED dot, the
// soft-key bar, an open popup menu and an open dialog. The program draws its client area itself
// (through DirectDraw); the chrome touches it only where a popup or a dialog covers it.
#pragma once

#include "machine/Screen.h"

namespace emulator {

// Draws the current chrome from the window system's view and the device profile's LED.
void drawChrome(machine::Screen& screen);

} // namespace emulator
