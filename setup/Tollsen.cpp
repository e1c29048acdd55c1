// The installer's entry points. None reads its arguments and none can stop the installation or
// removal: each beeps and returns the continue or done code.
#include "SdkInstaller.h"

#include <ce_setup.h>
#include <windows.h>

namespace {

const UINT simpleBeep = 0xFFFFFFFF;

} // namespace

extern "C" BOOL WINAPI DllMain(HANDLE, DWORD, LPVOID) {
    return TRUE;
}

codeINSTALL_INIT Install_Init(HWND, BOOL, BOOL, LPCTSTR) {
    MessageBeep(MB_OK);
    return codeINSTALL_INIT_CONTINUE;
}

codeINSTALL_EXIT Install_Exit(HWND, LPCTSTR, WORD, WORD, WORD, WORD, WORD) {
    MessageBeep(simpleBeep);
    runSdkInstaller();
    MessageBeep(simpleBeep);
    return codeINSTALL_EXIT_DONE;
}

codeUNINSTALL_INIT Uninstall_Init(HWND, LPCTSTR) {
    MessageBeep(MB_OK);
    return codeUNINSTALL_INIT_CONTINUE;
}

codeUNINSTALL_EXIT Uninstall_Exit(HWND) {
    MessageBeep(MB_OK);
    return codeUNINSTALL_EXIT_DONE;
}
