// The Windows Mobile shell: the soft-key menu bar, activation and setting-change helpers, and
// full-screen dialogs.
#pragma once

#include <windows.h>

// The shell's WM_SETTINGCHANGE code for a display reset, such as a change of orientation.
#define SETTINGCHANGE_RESET 0x3002

// Records whose cbSize the shell checks carry the size they have on the device (32-bit
// pointers), whatever the record's size in this build.
#define SHMENUBARINFO_DEVICE_SIZE 36
#define SHACTIVATEINFO_DEVICE_SIZE 12

typedef struct tagSHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId; // the RCDATA menu-bar resource
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB; // the menu bar, on return
    COLORREF clrBk;
} SHMENUBARINFO, *PSHMENUBARINFO;

#define SHCMBF_EMPTYBAR 0x0001

typedef struct {
    DWORD cbSize;
    HWND hwndLastFocus;
    UINT fSipUp : 1;
    UINT fSipOnDeactivation : 1;
    UINT fActive : 1;
    UINT fReserved : 29;
} SHACTIVATEINFO, *PSHACTIVATEINFO;

typedef struct tagSHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
} SHINITDLGINFO, *PSHINITDLGINFO;

#define SHIDIM_FLAGS 0x0001

#define SHIDIF_DONEBUTTON 0x0001
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004
#define SHIDIF_SIPDOWN 0x0008
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010
#define SHIDIF_EMPTYMENU 0x0020

BOOL SHInitExtraControls();
// Builds the soft keys from the menu-bar resource nToolBarId of hInstRes: a word with the menu
// resource of the popups, a word with the button count, then seven words per button (image,
// command, state, style, label string, reserved, popup index or -1).
BOOL SHCreateMenuBar(SHMENUBARINFO* info);
BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info,
                        DWORD flags);
BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info);
BOOL SHInitDialog(PSHINITDLGINFO info);
