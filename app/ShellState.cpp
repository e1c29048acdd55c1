/*
 * Defines the shared values; windowActive starts true, so frames can run before any WM_ACTIVATE
 * has arrived.
 */
#include "app/ShellState.h"

HINSTANCE appInstance = nullptr;
HWND mainWindow = nullptr;
HWND menuBar = nullptr;
SHACTIVATEINFO activateInfo = {};
RECT clientRect = {0, 0, 0, 0};
RECT screenRect = {0, 0, 0, 0};
POINT boardOffset = {0, 0};
bool windowActive = true;
int rotationAngle = 0;
bool hasAccelerometer = false;
bool displayReset = false;
