// The screen's layout and rotation: a taskbar at the top, the soft-key menu bar at the bottom, the
// work area between them that CW_USEDEFAULT windows get, and where the chrome's parts (soft keys,
// popup items, a dialog's done button) lie, for drawing them and for taps alike.
#pragma once

#include <windows.h>

#include "machine/Screen.h"

#include <cstddef>
#include <vector>

namespace coredll {

// The bars' heights on this screen: 26 pixels at 96 DPI, scaled with the screen's DPI.
int taskbarHeight();
int menuBarHeight();

// Sets the screen size (resizes machine::screen()) and its logical DPI; call before the program
// starts.
void setScreenSize(int width, int height, int dpi = machine::kStandardDpi);

// Where the device keeps its rotation in degrees, a DWORD below HKEY_LOCAL_MACHINE.
constexpr const char16_t* kRotationKey = u"System\\GDI\\Rotation";
constexpr const char16_t* kRotationAngleValue = u"Angle";

// Rotates the device to degrees (0, 90, 180, 270): the screen's sides swap when the orientation
// changes, the angle is written to the registry, top-level windows are resized to the new work
// area (WM_SIZE) and WM_SETTINGCHANGE with 0x3002 is sent to them.
void rotateDisplay(int degrees);
int displayRotation();
// Back to 0 degrees, leaving the screen as it is (resetWindowSystem).
void resetRotation();

// Between the taskbar and the menu bar of the screen as it is now.
RECT workArea();
// The halves of the menu bar (0 = left, 1 = right).
RECT softKeyBounds(int key);
// The items of the key's popup menu, stacked above the key, first on top.
std::vector<RECT> popupItemBounds(int key, std::size_t count);
// A dialog's done button, at the right end of the taskbar.
RECT doneButtonBounds();

} // namespace coredll
