// The shell's helpers on the desktop. It has no input panel to save or restore on activation and
// its own controls need no extra start-up; a full-screen dialog covers its owner's client area, the
// Done button is the caption's close button, which sends WM_CLOSE, and icons show at the system's
// icon size, as on the device.
#include <aygshell.h>

#include <map>

BOOL SHInitExtraControls() {
    return TRUE;
}

BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM, SHACTIVATEINFO* info, DWORD) {
    if (info == nullptr || !IsWindow(window)) {
        return FALSE;
    }
    info->fActive = LOWORD(wParam) != WA_INACTIVE ? 1 : 0;
    return TRUE;
}

BOOL SHHandleWMSettingChange(HWND window, WPARAM, LPARAM, SHACTIVATEINFO* info) {
    return info != nullptr && IsWindow(window) ? TRUE : FALSE;
}

namespace {

void AddDoneButton(HWND dialog) {
    LONG_PTR style = GetWindowLongPtrW(dialog, GWL_STYLE);
    SetWindowLongPtrW(dialog, GWL_STYLE, style | WS_SYSMENU);
    SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The desktop draws an icon control marked SS_REALSIZEIMAGE at its icon's first image's size; the
// device, at the system's icon size. The fitted copies are kept like shared icons, for the
// program's lifetime, one per icon.
BOOL CALLBACK FitIcon(HWND control, LPARAM) {
    static std::map<HICON, HICON> fitted;
    wchar_t className[8] = {};
    GetClassNameW(control, className, 8);
    if (lstrcmpiW(className, L"Static") != 0 ||
        (GetWindowLongPtrW(control, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) {
        return TRUE;
    }
    HICON icon = reinterpret_cast<HICON>(SendMessageW(control, STM_GETICON, 0, 0));
    if (icon == nullptr) {
        return TRUE;
    }
    HICON& copy = fitted[icon];
    if (copy == nullptr) {
        copy = static_cast<HICON>(CopyImage(icon, IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                            GetSystemMetrics(SM_CYICON), LR_COPYFROMRESOURCE));
    }
    if (copy != nullptr) {
        SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(copy), 0);
    }
    return TRUE;
}

void CoverOwnerClientArea(HWND dialog) {
    HWND owner = GetWindow(dialog, GW_OWNER);
    RECT client = {};
    if (owner == nullptr || !GetClientRect(owner, &client)) {
        return;
    }
    MapWindowPoints(owner, nullptr, reinterpret_cast<POINT*>(&client), 2);
    SetWindowPos(dialog, nullptr, client.left, client.top, client.right - client.left,
                 client.bottom - client.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

BOOL SHInitDialog(PSHINITDLGINFO info) {
    if (info == nullptr || !IsWindow(info->hDlg)) {
        return FALSE;
    }
    if ((info->dwMask & SHIDIM_FLAGS) == 0) {
        return TRUE;
    }
    EnumChildWindows(info->hDlg, FitIcon, 0);
    if ((info->dwFlags & SHIDIF_DONEBUTTON) != 0) {
        AddDoneButton(info->hDlg);
    }
    if ((info->dwFlags &
         (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR)) != 0) {
        CoverOwnerClientArea(info->hDlg);
    }
    return TRUE;
}
