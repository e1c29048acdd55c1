/*
 * Derives the square board's size and position from the client rectangle, and reads the display
 * rotation that the tilt control needs.
 */
#include "app/BoardPlacement.h"

#include "app/ShellState.h"

int BoardSideFor(const RECT& client) {
    return client.bottom < client.right ? client.bottom : client.right;
}

void ComputeBoardOffset() {
    LONG width = clientRect.right;
    LONG height = clientRect.bottom;
    if (height > width) {
        // For a 240 by 268 client the offset is {0, 14}; an odd difference is rounded down.
        boardOffset = {0, (height - width) / 2};
    } else {
        boardOffset = {(width - height) / 2, 0};
    }
}

int ReadRotationAngle() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, TEXT("System\\GDI\\Rotation"), 0, 0, &key) !=
        ERROR_SUCCESS) {
        return 0;
    }
    DWORD angle = 0;
    DWORD size = sizeof(angle);
    if (RegQueryValueExW(key, TEXT("Angle"), nullptr, nullptr, reinterpret_cast<LPBYTE>(&angle),
                         &size) != ERROR_SUCCESS) {
        // Put back to 0 in case the failed query wrote to it.
        angle = 0;
    }
    RegCloseKey(key);
    return static_cast<int>(angle);
}
