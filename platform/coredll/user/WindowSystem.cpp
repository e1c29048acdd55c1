// The emulator's side of the window manager: input as the device delivers it (queued, so that it
// reaches the program's loop in order), rotation, and the state the chrome draws.
#include "WindowSystem.h"

#include "MessageQueue.h"
#include "WindowManager.h"
#include "machine/Screen.h"

namespace coredll {
namespace {

constexpr int kPopupItemHeight = 24;
constexpr int kDoneButtonWidth = 32;

// Set only to 0, 90, 180 or 270: rotateDisplay ignores other angles.
int rotation = 0;

// While a dialog is open the main window gets no key input, since the dialog wins here.
HWND focusWindow() {
    HWND dialog = openDialog();
    return dialog != nullptr ? dialog : mainWindow();
}

// Right and bottom edges are exclusive, so of two rectangles that share an edge only one takes a
// tap on it.
bool contains(const RECT& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// An odd width gives the spare pixel to the right key: 241 splits into 0 to 120 and 120 to 241.
RECT softKeyBounds(int key) {
    const machine::Screen& screen = machine::screen();
    int half = screen.width / 2;
    int top = screen.height - kMenuBarHeight;
    return key == 0 ? RECT{0, top, half, screen.height}
                    : RECT{half, top, screen.width, screen.height};
}

// The list still belongs to the menu bar window, so don't keep the pointer beyond that window's
// life. *owner is left untouched when no bar is shown.
const std::vector<SoftKey>* shownSoftKeys(HWND* owner) {
    Window* bar = findWindow(shownMenuBar());
    if (bar == nullptr) {
        return nullptr;
    }
    *owner = bar->owner;
    return bar->softKeys.get();
}

// Item 0 is the topmost. With three items and a bar that starts at y 294, the first spans 222 to
// 246 and the last 270 to 294, touching the bar.
std::vector<RECT> popupItemBounds(int key, std::size_t count) {
    RECT keyBounds = softKeyBounds(key);
    std::vector<RECT> bounds;
    for (std::size_t index = 0; index < count; ++index) {
        int fromBar = static_cast<int>(count - index);
        bounds.push_back(RECT{keyBounds.left, keyBounds.top - fromBar * kPopupItemHeight,
                              keyBounds.right, keyBounds.top - (fromBar - 1) * kPopupItemHeight});
    }
    return bounds;
}

RECT doneButtonBounds() {
    int width = machine::screen().width;
    return RECT{width - kDoneButtonWidth, 0, width, kTaskbarHeight};
}

// A zero high word and a zero lParam are how Windows reports a menu choice, so soft keys and popup
// items reach the program alike.
void sendCommand(HWND window, UINT command) {
    postInput(window, WM_COMMAND, MAKEWPARAM(command, 0), 0, false);
}

// A tap outside the popup closes it; inside, it chooses the item under it.
void tapPopup(int x, int y) {
    HWND owner = nullptr;
    const std::vector<SoftKey>* keys = shownSoftKeys(&owner);
    // Read before closePopup, after which no key counts as open.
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
    // Front first, so the topmost visible window under the point decides alone. The return below
    // also ends the search when a dialog blocks that window: a tap beside the dialog is dropped
    // and doesn't fall through to a window behind.
    for (HWND handle : zOrder()) {
        Window* window = findWindow(handle);
        if (window == nullptr || !window->visible) {
            continue;
        }
        RECT area = clientRectOnScreen(*window);
        if (!contains(area, x, y)) {
            continue;
        }
        // The owner of a modal box takes no input.
        if (dialog == nullptr || handle == dialog) {
            // With a client area that starts at (0, 26), a tap at (50, 100) arrives as (50, 74).
            LPARAM where = MAKELPARAM(x - area.left, y - area.top);
            postInput(handle, WM_LBUTTONDOWN, MK_LBUTTON, where, false);
            postInput(handle, WM_LBUTTONUP, 0, where, false);
        }
        return;
    }
}

} // namespace

void setScreenSize(int width, int height) {
    machine::screen().resize(width, height);
}

void pressKey(UINT virtualKey, UINT scanCode, bool controlHeld) {
    HWND target = focusWindow();
    if (target == nullptr) {
        return;
    }
    // Scan code 0x1E gives 0x001E0001 for the press. The release adds bits 30 and 31, which
    // Windows sets on WM_KEYUP for a key that was down and is now let go: 0xC01E0001.
    LPARAM lParam = static_cast<LPARAM>(1u | ((scanCode & 0xFFu) << 16));
    postInput(target, WM_KEYDOWN, virtualKey, lParam, controlHeld);
    postInput(target, WM_KEYUP, virtualKey, lParam | static_cast<LPARAM>(0xC0000000u), controlHeld);
}

void tapScreen(int x, int y) {
    const machine::Screen& screen = machine::screen();
    HWND dialog = openDialog();
    Window* dialogWindow = findWindow(dialog);
    // The popup is tested first because it lies over the other areas and any tap closes it, even
    // one on the menu bar.
    if (openPopupKey() >= 0) {
        tapPopup(x, y);
    } else if (y >= screen.height - kMenuBarHeight && y < screen.height) {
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
    // Must be read before the popup closes. Pressing the key whose popup is open only closes it;
    // pressing the other key closes it and then does that key's own work. A disabled key still
    // closes an open popup.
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
    // With no popup open the right key's menu is searched, so an item can be chosen without
    // opening the menu first. A command that isn't in the menu sends nothing.
    int key = openPopupKey() >= 0 ? openPopupKey() : 1;
    closePopup();
    if (keys == nullptr || static_cast<std::size_t>(key) >= keys->size()) {
        return;
    }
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
    // The record of the active window changes at once, while the program hears of it only when its
    // loop reaches the queued message.
    noteActiveWindow(active ? main : nullptr);
    postInput(main, WM_ACTIVATE, MAKEWPARAM(active ? WA_ACTIVE : WA_INACTIVE, 0), 0, false);
}

void rotateDisplay(int degrees) {
    // Brings any multiple of a turn into 0 to 359, negatives included: -90 becomes 270 and 450
    // becomes 90.
    int angle = ((degrees % 360) + 360) % 360;
    if (angle % 90 != 0) {
        return;
    }
    // Taken before the resize, because windows that fill the work area are recognised below by
    // comparing their bounds with the old one.
    RECT oldArea = workArea();
    machine::Screen& screen = machine::screen();
    // Sides swap only between upright and sideways: 0 to 90 swaps them, 90 to 270 leaves them.
    if ((angle % 180) != (rotation % 180)) {
        screen.resize(screen.height, screen.width);
    }
    rotation = angle;
    DWORD value = static_cast<DWORD>(angle);
    // The DWORD is stored low byte first, and an angle below 360 fits in two bytes: 270 is 0x010E,
    // stored as 0E 01 00 00.
    setRegistryValue(HKEY_LOCAL_MACHINE, u"System\\GDI\\Rotation", u"Angle", REG_DWORD,
                     {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), 0, 0});
    RECT newArea = workArea();
    // A copy, because WM_SIZE runs program code that may create or destroy windows and so change
    // the list during the loop. For the same reason each handle is looked up again.
    std::vector<HWND> windows = zOrder();
    for (HWND handle : windows) {
        Window* window = findWindow(handle);
        if (window != nullptr && window->bounds.left == oldArea.left &&
            window->bounds.top == oldArea.top && window->bounds.right == oldArea.right &&
            window->bounds.bottom == oldArea.bottom) {
            setWindowBounds(handle, newArea);
        }
    }
    // A separate pass, so that every resize is finished before the first of these messages is
    // queued.
    for (HWND handle : windows) {
        if (findWindow(handle) != nullptr) {
            postInput(handle, WM_SETTINGCHANGE, 0x3002, 0, false);
        }
    }
}

int displayRotation() {
    return rotation;
}

ChromeView chromeView() {
    ChromeView view{};
    Window* main = findWindow(mainWindow());
    if (main != nullptr) {
        view.title = main->title;
    }
    HWND owner = nullptr;
    const std::vector<SoftKey>* keys = shownSoftKeys(&owner);
    // Key bounds are filled in even without a menu bar; only the labels then stay empty.
    for (int key = 0; key < 2; ++key) {
        view.softKeyBounds[key] = softKeyBounds(key);
        if (keys != nullptr && static_cast<std::size_t>(key) < keys->size()) {
            view.softKeys[key] = (*keys)[key].label;
        }
    }
    int popupKey = openPopupKey();
    view.popupOpen = popupKey >= 0;
    if (view.popupOpen) {
        for (const MenuCommand& item : (*keys)[popupKey].popup) {
            view.popupItems.push_back(item.text);
        }
        view.popupItemBounds = popupItemBounds(popupKey, view.popupItems.size());
    }
    Window* dialog = findWindow(openDialog());
    view.dialogOpen = dialog != nullptr;
    if (dialog != nullptr) {
        view.dialog.caption = dialog->title;
        view.dialog.bounds = clientRectOnScreen(*dialog);
        view.dialog.doneButton = dialog->dialog->doneButton;
        view.dialog.doneButtonBounds = doneButtonBounds();
        for (const DialogControl& control : dialog->dialog->controls) {
            // Control bounds are relative to the dialog's client area, so both edges move by its
            // origin: left 10 in an area that starts at x 20 becomes 30.
            RECT bounds = control.bounds;
            bounds.left += view.dialog.bounds.left;
            bounds.right += view.dialog.bounds.left;
            bounds.top += view.dialog.bounds.top;
            bounds.bottom += view.dialog.bounds.top;
            view.dialog.controls.push_back(
                DialogControlView{bounds, control.text, control.iconResource});
        }
    }
    return view;
}

// Values seeded with setRegistryValue go as well, so a later run must seed them again.
void resetWindowSystem() {
    resetWindows();
    resetClasses();
    resetMessageQueue();
    resetRegistry();
    resetChrome();
    rotation = 0;
}

} // namespace coredll
