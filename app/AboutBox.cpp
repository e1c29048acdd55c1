/*
 * Runs the dialog from its resource template. DialogBoxIndirectParamW keeps its own message loop,
 * so the main loop draws no frames until EndDialog in AboutDialogProc lets ShowAboutBox return.
 */
#include "app/AboutBox.h"

#include "app/ShellState.h"
#include "resources/resource.h"

#include <aygshell.h>

void ShowAboutBox(HWND owner) {
    HRSRC resource = FindResourceW(appInstance, MAKEINTRESOURCE(IDD_ABOUT), RT_DIALOG);
    HGLOBAL loaded = LoadResource(appInstance, resource);
    DialogBoxIndirectParamW(appInstance, static_cast<LPCDLGTEMPLATE>(LockResource(loaded)), owner,
                            AboutDialogProc, 0);
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        SHINITDLGINFO info{};
        info.dwMask = SHIDIM_FLAGS;
        info.hDlg = dialog;
        info.dwFlags =
            SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN | SHIDIF_EMPTYMENU;
        SHInitDialog(&info);
        // TRUE leaves the first keyboard focus to the dialog manager.
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // EndDialog only marks the dialog as finished; it closes after this procedure returns.
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        EndDialog(dialog, IDOK);
        return TRUE;
    default:
        return FALSE;
    }
}
