#include "SdkInstaller.h"

#include <windows.h>

void runSdkInstaller() {
    PROCESS_INFORMATION processInfo = {};
    CreateProcessW(TEXT("\\windows\\wceload.exe"), TEXT("\\windows\\smi_wm_sdk_redist_1_1_0.cab"),
                   nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &processInfo);
    if (processInfo.hProcess != nullptr) {
        CloseHandle(processInfo.hProcess);
    }
    if (processInfo.hThread != nullptr) {
        CloseHandle(processInfo.hThread);
    }
}
