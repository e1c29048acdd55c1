#include "app/ShellState.h"

HINSTANCE appInstance = nullptr;
HWND mainWindow = nullptr;
RECT clientRect = {0, 0, 0, 0};
RECT screenRect = {0, 0, 0, 0};
