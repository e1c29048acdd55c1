// Menu bars: the soft keys that the shell gives a window, and the popup of the right key.
#include "WindowManager.h"

namespace coredll {
namespace {

struct OpenPopup {
    HWND bar = nullptr;
    int key = -1;
};
OpenPopup popup;

HWND menuBarOf(HWND owner) {
    for (HWND handle : ownedWindows(owner)) {
        Window* window = findWindow(handle);
        if (window != nullptr && window->softKeys != nullptr) {
            return handle;
        }
    }
    return nullptr;
}

HWND frontWindow() {
    for (HWND handle : zOrder()) {
        Window* window = findWindow(handle);
        if (window != nullptr && window->visible) {
            return handle;
        }
    }
    return nullptr;
}

} // namespace

HWND createMenuBar(HWND owner, std::vector<SoftKey> keys) {
    if (findWindow(owner) == nullptr) {
        return nullptr;
    }
    WindowSpec spec;
    spec.proc = DefWindowProcW;
    spec.className = u"menu_worker";
    spec.style = WS_CHILD | WS_VISIBLE;
    spec.owner = owner;
    spec.softKeys = std::make_unique<std::vector<SoftKey>>(std::move(keys));
    return createWindow(std::move(spec));
}

HWND shownMenuBar() {
    HWND window = frontWindow();
    // A window without a bar of its own shows its owner's.
    while (window != nullptr) {
        HWND bar = menuBarOf(window);
        if (bar != nullptr) {
            return bar;
        }
        Window* found = findWindow(window);
        window = found == nullptr ? nullptr : found->owner;
    }
    return nullptr;
}

const std::vector<SoftKey>* shownSoftKeys(HWND* owner) {
    Window* bar = findWindow(shownMenuBar());
    if (bar == nullptr) {
        return nullptr;
    }
    *owner = bar->owner;
    return bar->softKeys.get();
}

void openPopup(int key) {
    popup = OpenPopup{shownMenuBar(), key};
}

void closePopup() {
    popup = OpenPopup{};
}

// A popup goes with its menu bar: it is no longer open once another bar is shown.
int openPopupKey() {
    return popup.bar != nullptr && popup.bar == shownMenuBar() ? popup.key : -1;
}

} // namespace coredll
