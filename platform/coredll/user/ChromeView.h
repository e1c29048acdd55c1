// What the emulator's chrome draws around the program's windows: the title, the soft keys and the
// open popup menu, and the open dialog, in screen pixels. A snapshot, taken anew for each frame.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace coredll {

struct DialogControlView {
    RECT bounds; // screen pixels
    std::u16string text;
    WORD iconResource; // non-zero for an icon control
};
struct DialogView {
    std::u16string caption;
    RECT bounds; // screen pixels
    bool doneButton;
    RECT doneButtonBounds; // in the taskbar, where a tap presses it
    std::vector<DialogControlView> controls;
};
struct ChromeView {
    std::u16string title;       // text of the main window, empty before it exists
    std::u16string softKeys[2]; // labels; empty without a menu bar
    RECT softKeyBounds[2];      // the halves of the menu bar, where a tap presses the key
    bool popupOpen;             // the right soft key's menu is showing
    std::vector<std::u16string> popupItems;
    std::vector<RECT> popupItemBounds; // one per item, stacked above the right soft key
    bool dialogOpen;
    DialogView dialog;
};
ChromeView chromeView();

} // namespace coredll
