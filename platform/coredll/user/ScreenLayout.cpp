/*
 * Computes where the bars, the work area and the chrome's parts lie, and turns the screen.
 * Rectangles are worked out from machine::screen() on each call, so they follow a new size or DPI
 * at once. rotateDisplay relies on this: it compares windows with the work area from before the
 * turn and gives those that filled it the new one.
 */
#include "ScreenLayout.h"

#include "MessageQueue.h"
#include "Rects.h"
#include "WindowManager.h"
#include "coredll/registry/Registry.h"

#include "machine/Screen.h"

#include <algorithm>

namespace coredll {
namespace {

// At 96 DPI.
constexpr int kBarHeight = 26;
constexpr int kPopupItemHeight = 24;
constexpr int kDoneButtonWidth = 32;

int rotation = 0;

// The angle as a device keeps it, where the program reads its orientation.
void writeRotationAngle(int angle) {
    DWORD value = static_cast<DWORD>(angle);
    setRegistryValue(HKEY_LOCAL_MACHINE, kRotationKey, kRotationAngleValue, REG_DWORD,
                     {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), 0, 0});
}

} // namespace

int taskbarHeight() {
    return machine::screen().scaled(kBarHeight);
}

int menuBarHeight() {
    return machine::screen().scaled(kBarHeight);
}

void setScreenSize(int width, int height, int dpi) {
    machine::screen().resize(width, height);
    machine::screen().dpi = dpi;
}

void rotateDisplay(int degrees) {
    // Brings any angle into 0 to 359: -90 becomes 270 and 450 becomes 90.
    int angle = ((degrees % 360) + 360) % 360;
    if (angle % 90 != 0) {
        return;
    }
    RECT oldArea = workArea();
    machine::Screen& screen = machine::screen();
    // The sides swap only between upright and sideways: 0 to 90 swaps, 90 to 270 does not.
    if ((angle % 180) != (rotation % 180)) {
        screen.resize(screen.height, screen.width);
    }
    rotation = angle;
    writeRotationAngle(angle);
    RECT newArea = workArea();
    // A copy, since procedures that get WM_SIZE may create, destroy or reorder windows during the
    // walk.
    std::vector<HWND> windows = zOrder();
    for (HWND handle : windows) {
        Window* window = findWindow(handle);
        if (window != nullptr && sameRect(window->bounds, oldArea)) {
            setWindowBounds(handle, newArea);
        }
    }
    for (HWND handle : windows) {
        if (findWindow(handle) != nullptr) {
            postInput(handle, WM_SETTINGCHANGE, 0x3002, 0, false);
        }
    }
}

int displayRotation() {
    return rotation;
}

void resetRotation() {
    rotation = 0;
}

RECT workArea() {
    const machine::Screen& screen = machine::screen();
    // max keeps a very low screen from giving a negative height: at height 40 with 26-pixel bars
    // the area is empty, from 26 to 26.
    int bottom = std::max(taskbarHeight(), screen.height - menuBarHeight());
    return RECT{0, taskbarHeight(), screen.width, bottom};
}

RECT softKeyBounds(int key) {
    const machine::Screen& screen = machine::screen();
    int half = screen.width / 2;
    int top = screen.height - menuBarHeight();
    return key == 0 ? RECT{0, top, half, screen.height}
                    : RECT{half, top, screen.width, screen.height};
}

std::vector<RECT> popupItemBounds(int key, std::size_t count) {
    RECT keyBounds = softKeyBounds(key);
    int itemHeight = machine::screen().scaled(kPopupItemHeight);
    std::vector<RECT> bounds;
    for (std::size_t index = 0; index < count; ++index) {
        // With three items of 24 pixels above a key at 294, index 0 spans 222 to 246 and index 2
        // touches the key, 270 to 294.
        int fromBar = static_cast<int>(count - index);
        bounds.push_back(RECT{keyBounds.left, keyBounds.top - fromBar * itemHeight, keyBounds.right,
                              keyBounds.top - (fromBar - 1) * itemHeight});
    }
    return bounds;
}

RECT doneButtonBounds() {
    const machine::Screen& screen = machine::screen();
    return RECT{screen.width - screen.scaled(kDoneButtonWidth), 0, screen.width, taskbarHeight()};
}

} // namespace coredll
