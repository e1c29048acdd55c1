// The application shell's program-wide values, one of each. The shell writes them
// (CreateMainWindow, the window procedure, start-up); the display and the main loop read them.
#pragma once

#include <windows.h>

#include <aygshell.h>

extern HINSTANCE appInstance;
extern HWND mainWindow;
extern HWND menuBar; // null when the menu bar could not be made
extern SHACTIVATEINFO activateInfo;
extern RECT clientRect;   // 0, 0, client width, client height
extern RECT screenRect;   // the client area in screen coordinates
extern POINT boardOffset; // the board square's top-left corner in the client area
extern bool windowActive;
extern int rotationAngle; // degrees, from the registry
extern bool hasAccelerometer;
// Set by a display reset notice; the main loop refits the display to the client area.
extern bool displayReset;
