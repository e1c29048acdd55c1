// CreateProcessW as the device has it. The device passes the arguments alone and no STARTUPINFO;
// the desktop wants the program's name at the front of the command line and a STARTUPINFO whose
// absence it does not survive.
#include <windows.h>

#include <string>

#undef CreateProcessW

namespace {

// The desktop command line: the program's name quoted, then the device's arguments.
std::wstring DesktopCommandLine(LPCWSTR applicationName, LPCWSTR commandLine) {
    std::wstring line;
    if (applicationName != nullptr) {
        line = L"\"" + std::wstring(applicationName) + L"\"";
    }
    if (commandLine != nullptr && *commandLine != 0) {
        line += line.empty() ? commandLine : L" " + std::wstring(commandLine);
    }
    return line;
}

} // namespace

BOOL DeviceCreateProcessW(LPCWSTR applicationName, LPWSTR commandLine,
                          LPSECURITY_ATTRIBUTES processAttributes,
                          LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                          DWORD creationFlags, LPVOID environment, LPCWSTR currentDirectory,
                          LPSTARTUPINFOW startupInfo, LPPROCESS_INFORMATION processInformation) {
    STARTUPINFOW defaultStartup = {};
    defaultStartup.cb = sizeof defaultStartup;
    std::wstring line = DesktopCommandLine(applicationName, commandLine);
    BOOL started = CreateProcessW(
        applicationName, line.empty() ? nullptr : &line[0], processAttributes, threadAttributes,
        inheritHandles, creationFlags, environment, currentDirectory,
        startupInfo != nullptr ? startupInfo : &defaultStartup, processInformation);
    // The device leaves the record zeroed when nothing was started.
    if (!started && processInformation != nullptr) {
        *processInformation = PROCESS_INFORMATION{};
    }
    return started;
}
