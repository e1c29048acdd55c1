// The interface between the device's CAB installer and a setup library: the four entry points the
// installer calls, by name, while it installs or removes a program, and the codes they return.
#pragma once

#include <windows.h>

typedef enum {
    codeINSTALL_INIT_CONTINUE = 0,
} codeINSTALL_INIT;

typedef enum {
    codeINSTALL_EXIT_DONE = 0,
} codeINSTALL_EXIT;

typedef enum {
    codeUNINSTALL_INIT_CONTINUE = 0,
} codeUNINSTALL_INIT;

typedef enum {
    codeUNINSTALL_EXIT_DONE = 0,
} codeUNINSTALL_EXIT;

extern "C" {

// Before the program's files are installed.
codeINSTALL_INIT Install_Init(HWND parent, BOOL firstCall, BOOL previouslyInstalled,
                              LPCTSTR installDirectory);
// After installing, with the number of items of each kind that could not be installed.
codeINSTALL_EXIT Install_Exit(HWND parent, LPCTSTR installDirectory, WORD failedDirectories,
                              WORD failedFiles, WORD failedRegistryKeys, WORD failedRegistryValues,
                              WORD failedShortcuts);
// Before the program's files are removed.
codeUNINSTALL_INIT Uninstall_Init(HWND parent, LPCTSTR installDirectory);
// After removing.
codeUNINSTALL_EXIT Uninstall_Exit(HWND parent);

} // extern "C"

// The entry points' types, for the installer that looks them up by name.
typedef codeINSTALL_INIT (*InstallInitProc)(HWND, BOOL, BOOL, LPCTSTR);
typedef codeINSTALL_EXIT (*InstallExitProc)(HWND, LPCTSTR, WORD, WORD, WORD, WORD, WORD);
typedef codeUNINSTALL_INIT (*UninstallInitProc)(HWND, LPCTSTR);
typedef codeUNINSTALL_EXIT (*UninstallExitProc)(HWND);
