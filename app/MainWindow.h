// The program's one top-level window: refuses a second copy, carries the soft-key menu bar, keeps
// the shell state up to date on resize, activation and rotation, and hands keys and taps to the
// input mapping.
#pragma once

#include <windows.h>

class AimControl;

// Where keys and taps go; null until the game objects exist.
extern AimControl* inputAim;

// False when another copy runs (it is brought forward) or the window cannot be made.
bool CreateMainWindow(HINSTANCE instance, int showCommand);
ATOM RegisterMainWindowClass(HINSTANCE instance, LPCWSTR className);
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
