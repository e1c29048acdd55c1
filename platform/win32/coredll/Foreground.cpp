// SetForegroundWindow as the device has it: the handle's lowest bit asks for the window's owned
// windows too, so the window comes forward with the one of them last active, restored if it was
// minimised.
#include <windows.h>

#undef SetForegroundWindow

BOOL DeviceSetForegroundWindow(HWND window) {
    const ULONG_PTR withOwned = 1;
    HWND target = reinterpret_cast<HWND>(reinterpret_cast<ULONG_PTR>(window) & ~withOwned);
    if (IsIconic(target)) {
        ShowWindow(target, SW_RESTORE);
    }
    if (target != window) {
        target = GetLastActivePopup(target);
    }
    return SetForegroundWindow(target);
}
