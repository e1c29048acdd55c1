// The notification LED on the desktop: the program's window shows the LED's colour as its small
// icon, in the title bar and on the taskbar, outside the client area, which stays the program's.
// The blink pattern is not followed: the colour shows until the next one replaces it.
#include <HandsetSdk.h>

#include <windows.h>

namespace {

constexpr int kIconSide = 16;

BOOL CALLBACK TakeUnownedWindow(HWND window, LPARAM found) {
    if (GetWindow(window, GW_OWNER) != nullptr) {
        return TRUE;
    }
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The program's main window: the first top-level window of this thread that no other owns.
HWND ProgramWindow() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), TakeUnownedWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// A disc of the colour (a COLORREF) on a transparent ground.
HICON ColourIcon(COLORREF colour) {
    DWORD pixels[kIconSide * kIconSide];
    BYTE mask[kIconSide * kIconSide / 8] = {};
    const DWORD opaque =
        0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    for (int y = 0; y < kIconSide; ++y) {
        for (int x = 0; x < kIconSide; ++x) {
            const int dx = 2 * x + 1 - kIconSide;
            const int dy = 2 * y + 1 - kIconSide;
            const bool inside = dx * dx + dy * dy <= (kIconSide - 2) * (kIconSide - 2);
            pixels[y * kIconSide + x] = inside ? opaque : 0;
            if (!inside) {
                mask[(y * kIconSide + x) / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
            }
        }
    }
    ICONINFO info = {};
    info.fIcon = TRUE;
    info.hbmColor = CreateBitmap(kIconSide, kIconSide, 1, 32, pixels);
    info.hbmMask = CreateBitmap(kIconSide, kIconSide, 1, 1, mask);
    HICON icon =
        info.hbmColor != nullptr && info.hbmMask != nullptr ? CreateIconIndirect(&info) : nullptr;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return icon;
}

HICON shownIcon = nullptr;

} // namespace

extern "C" {

SMI_RESULT SmiLedGetCapabilities(std::uint32_t led, SmiLedCapabilities* capabilities) {
    if (led != 0 || capabilities == nullptr) {
        return SMI_ERROR_INVALID_ARGUMENT;
    }
    *capabilities = SmiLedCapabilities{24, 0, 0, 0};
    return SMI_SUCCESS;
}

SMI_RESULT SmiLedTurnOn(std::uint32_t led, const SmiLedPattern* pattern) {
    if (led != 0 || pattern == nullptr) {
        return SMI_ERROR_INVALID_ARGUMENT;
    }
    HWND window = ProgramWindow();
    HICON icon = window != nullptr ? ColourIcon(pattern->color) : nullptr;
    if (icon == nullptr) {
        return SMI_ERROR_DEVICE_FAILURE;
    }
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    if (shownIcon != nullptr) {
        DestroyIcon(shownIcon);
    }
    shownIcon = icon;
    return SMI_SUCCESS;
}

} // extern "C"
