/*
 * Computes the rectangles of the screen's chrome and carries out rotation. Each rectangle is
 * measured from machine::screen() at the time of the call, so callers must ask again after a
 * resize. The only state kept here is the angle, which rotateDisplay updates together with the
 * screen and the registry before any window hears of the change.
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

constexpr int kPopupItemHeight = 24;
constexpr int kDoneButtonWidth = 32;

int rotation = 0;

// The angle as a device keeps it, where the program reads its orientation.
void writeRotationAngle(int angle) {
    DWORD value = static_cast<DWORD>(angle);
    // The bytes go lowest first: 270 is 0x010E, stored as 0E 01 00 00. Two bytes are enough for
    // angles below 360.
    setRegistryValue(HKEY_LOCAL_MACHINE, kRotationKey, kRotationAngleValue, REG_DWORD,
                     {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), 0, 0});
}

} // namespace

void setScreenSize(int width, int height) {
    machine::screen().resize(width, height);
}

void rotateDisplay(int degrees) {
    // Brings negative and large angles into 0 to 359: -90 becomes 270, 450 becomes 90.
    int angle = ((degrees % 360) + 360) % 360;
    if (angle % 90 != 0) {
        return;
    }
    // Taken before the resize, because windows that fill the work area are recognised by these old
    // bounds.
    RECT oldArea = workArea();
    machine::Screen& screen = machine::screen();
    if ((angle % 180) != (rotation % 180)) {
        screen.resize(screen.height, screen.width);
    }
    rotation = angle;
    writeRotationAngle(angle);
    RECT newArea = workArea();
    // A copy, since WM_SIZE handlers may create or destroy windows and so change the order during
    // the walk.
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
    // On a screen too low for both bars the area is empty, not inverted: height 40 gives max(26,
    // 14) = 26.
    int bottom = std::max(kTaskbarHeight, screen.height - kMenuBarHeight);
    return RECT{0, kTaskbarHeight, screen.width, bottom};
}

RECT softKeyBounds(int key) {
    const machine::Screen& screen = machine::screen();
    int half = screen.width / 2;
    int top = screen.height - kMenuBarHeight;
    return key == 0 ? RECT{0, top, half, screen.height}
                    : RECT{half, top, screen.width, screen.height};
}

std::vector<RECT> popupItemBounds(int key, std::size_t count) {
    RECT keyBounds = softKeyBounds(key);
    std::vector<RECT> bounds;
    for (std::size_t index = 0; index < count; ++index) {
        // With three items the first spans 72 to 48 pixels above the key and the last ends at its
        // top edge.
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

} // namespace coredll
