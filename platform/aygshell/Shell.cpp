// The shell's helpers for activation, setting changes and full-screen dialogs.
#include "coredll/user/WindowManager.h"

#include <aygshell.h>

namespace {

bool validActivateInfo(const SHACTIVATEINFO* info) {
    return info != nullptr && info->cbSize == SHACTIVATEINFO_DEVICE_SIZE;
}

} // namespace

BOOL SHInitExtraControls() {
    return TRUE;
}

// The device has no input panel here, so there is no panel state to save or restore; the record
// only follows the activation.
BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM, SHACTIVATEINFO* info, DWORD) {
    if (!validActivateInfo(info) || coredll::findWindow(window) == nullptr) {
        return FALSE;
    }
    info->fActive = LOWORD(wParam) != WA_INACTIVE ? 1 : 0;
    return TRUE;
}

BOOL SHHandleWMSettingChange(HWND window, WPARAM, LPARAM, SHACTIVATEINFO* info) {
    return validActivateInfo(info) && coredll::findWindow(window) != nullptr ? TRUE : FALSE;
}

BOOL SHInitDialog(PSHINITDLGINFO info) {
    if (info == nullptr) {
        return FALSE;
    }
    coredll::Window* dialog = coredll::findWindow(info->hDlg);
    if (dialog == nullptr) {
        return FALSE;
    }
    if ((info->dwMask & SHIDIM_FLAGS) == 0) {
        return TRUE;
    }
    DWORD flags = info->dwFlags;
    if ((flags & SHIDIF_DONEBUTTON) != 0 && dialog->dialog != nullptr) {
        dialog->dialog->doneButton = true;
    }
    RECT area = coredll::workArea();
    if ((flags & SHIDIF_FULLSCREENNOMENUBAR) != 0) {
        area.bottom += coredll::menuBarHeight();
    }
    if ((flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR)) != 0) {
        coredll::setWindowBounds(info->hDlg, area);
    }
    if ((flags & SHIDIF_EMPTYMENU) != 0) {
        coredll::createMenuBar(info->hDlg, {});
    }
    return TRUE;
}
