#include "SdkInstaller.h"

#include <windows.h>

void runSdkInstaller() {
    // CreateProcessW may write into the command line, so it gets one of its own, not a literal.
    WCHAR commandLine[] = TEXT("\\windows\\smi_wm_sdk_redist_1_1_0.cab");
    PROCESS_INFORMATION processInfo = {};
    CreateProcessW(TEXT("\\windows\\wceload.exe"), commandLine, nullptr, nullptr, FALSE, 0, nullptr,
                   nullptr, nullptr, &processInfo);
    if (processInfo.hProcess != nullptr) {
        CloseHandle(processInfo.hProcess);
    }
    if (processInfo.hThread != nullptr) {
        CloseHandle(processInfo.hThread);
    }
}
