// The About box: a modal, full-screen dialog from the program's resources, closed by its Done
// button (IDOK) or WM_CLOSE and by nothing else.
#pragma once

#include <windows.h>

// Returns once the box has closed.
void ShowAboutBox(HWND owner);
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
