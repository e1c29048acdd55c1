/*
 * Turns keys, taps and menu choices into messages queued with postInput, reading the window
 * manager's current state on each call. A tap goes through tapScreen, which picks the popup, the
 * soft-key bar, the dialog's OK button or a client area. Soft keys and popup items end as
 * WM_COMMAND to the owner that shownSoftKeys reports, and the popup is closed before the command
 * is queued.
 */
#include "DeviceInput.h"

#include "MessageQueue.h"
#include "ScreenLayout.h"
#include "WindowManager.h"

#include "machine/Screen.h"

namespace coredll {
namespace {

HWND focusWindow() {
    HWND dialog = openDialog();
    return dialog != nullptr ? dialog : mainWindow();
}

// The right and bottom edges lie outside, so rectangles that share an edge never both claim a tap.
bool contains(const RECT& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

void sendCommand(HWND window, UINT command) {
    postInput(window, WM_COMMAND, MAKEWPARAM(command, 0), 0, false);
}

// A tap outside the popup closes it; inside, it chooses the item under it.
void tapPopup(int x, int y) {
    HWND owner = nullptr;
    const std::vector<SoftKey>* keys = shownSoftKeys(&owner);
    // Read before closePopup, because the key still selects the item list and its bounds
    // afterwards.
    int key = openPopupKey();
    closePopup();
    if (keys == nullptr || key < 0 || static_cast<std::size_t>(key) >= keys->size()) {
        return;
    }
    const std::vector<MenuCommand>& items = (*keys)[key].popup;
    std::vector<RECT> bounds = popupItemBounds(key, items.size());
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (contains(bounds[index], x, y)) {
            sendCommand(owner, items[index].command);
        }
    }
}

void tapClientArea(int x, int y) {
    HWND dialog = openDialog();
    for (HWND handle : zOrder()) {
        Window* window = findWindow(handle);
        if (window == nullptr || !window->visible) {
            continue;
        }
        // The first visible window under the point ends the search even when a dialog blocks it,
        // so a tap never falls through to a window further down.
        RECT area = clientRectOnScreen(*window);
        if (!contains(area, x, y)) {
            continue;
        }
        // The owner of a modal box takes no input.
        if (dialog == nullptr || handle == dialog) {
            // With the client area at (10, 20), a tap at (50, 70) arrives as (40, 50).
            LPARAM where = MAKELPARAM(x - area.left, y - area.top);
            postInput(handle, WM_LBUTTONDOWN, MK_LBUTTON, where, false);
            postInput(handle, WM_LBUTTONUP, 0, where, false);
        }
        return;
    }
}

} // namespace

void pressKey(UINT virtualKey, UINT scanCode, bool controlHeld) {
    HWND target = focusWindow();
    if (target == nullptr) {
        return;
    }
    // Scan code 0x1C gives 0x001C0001 for the key down and 0xC01C0001 for the key up, whose top
    // two bits mark a key that was down and is now released.
    LPARAM lParam = static_cast<LPARAM>(1u | ((scanCode & 0xFFu) << 16));
    postInput(target, WM_KEYDOWN, virtualKey, lParam, controlHeld);
    postInput(target, WM_KEYUP, virtualKey, lParam | static_cast<LPARAM>(0xC0000000u), controlHeld);
}

void tapScreen(int x, int y) {
    const machine::Screen& screen = machine::screen();
    HWND dialog = openDialog();
    Window* dialogWindow = findWindow(dialog);
    // An open popup takes the tap first, so one on the soft-key bar only closes it and presses no
    // key.
    if (openPopupKey() >= 0) {
        tapPopup(x, y);
    } else if (y >= screen.height - menuBarHeight() && y < screen.height) {
        pressSoftKey(x < screen.width / 2 ? 0 : 1);
    } else if (dialogWindow != nullptr && dialogWindow->dialog->doneButton &&
               contains(doneButtonBounds(), x, y)) {
        pressDialogOk();
    } else {
        tapClientArea(x, y);
    }
}

void pressSoftKey(int index) {
    HWND owner = nullptr;
    const std::vector<SoftKey>* keys = shownSoftKeys(&owner);
    if (keys == nullptr || index < 0 || static_cast<std::size_t>(index) >= keys->size()) {
        return;
    }
    const SoftKey& key = (*keys)[index];
    // Noted before closePopup; otherwise a second press of the same key would open its popup again
    // instead of leaving it closed.
    bool closedItsPopup = openPopupKey() == index;
    closePopup();
    if (!key.enabled || closedItsPopup) {
        return;
    }
    if (!key.popup.empty()) {
        openPopup(index);
    } else {
        sendCommand(owner, key.command);
    }
}

void chooseMenuItem(UINT command) {
    HWND owner = nullptr;
    const std::vector<SoftKey>* keys = shownSoftKeys(&owner);
    int key = openPopupKey() >= 0 ? openPopupKey() : 1;
    closePopup();
    if (keys == nullptr || static_cast<std::size_t>(key) >= keys->size()) {
        return;
    }
    // A command missing from this popup sends nothing, though the popup has been closed by then.
    for (const MenuCommand& item : (*keys)[key].popup) {
        if (item.command == command) {
            sendCommand(owner, command);
            return;
        }
    }
}

void pressDialogOk() {
    HWND dialog = openDialog();
    Window* window = findWindow(dialog);
    if (window != nullptr && window->dialog->doneButton) {
        sendCommand(dialog, IDOK);
    }
}

// Unless the dialog procedure handles WM_CLOSE itself, dialogWindowProc answers it by posting
// IDCANCEL.
void closeDialog() {
    HWND dialog = openDialog();
    if (dialog != nullptr) {
        postInput(dialog, WM_CLOSE, 0, 0, false);
    }
}

void closeMainWindow() {
    HWND main = mainWindow();
    if (main != nullptr) {
        postInput(main, WM_CLOSE, 0, 0, false);
    }
}

void setActive(bool active) {
    HWND main = mainWindow();
    if (main == nullptr) {
        return;
    }
    // Takes effect at once, while WM_ACTIVATE still waits in the queue.
    noteActiveWindow(active ? main : nullptr);
    postInput(main, WM_ACTIVATE, MAKEWPARAM(active ? WA_ACTIVE : WA_INACTIVE, 0), 0, false);
}

} // namespace coredll
