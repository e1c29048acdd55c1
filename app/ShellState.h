// The application shell's program-wide values that other subsystems read. The shell writes them
// (CreateMainWindow, WM_SIZE); the display only reads them.
#pragma once

#include <windows.h>

extern HINSTANCE appInstance;
extern HWND mainWindow;
extern RECT clientRect; // 0, 0, client width, client height
extern RECT screenRect; // the client area in screen coordinates
