// The desktop's windows.h, with the device conventions the program is written to: its WinMain takes
// a wide command line, CreateProcessW takes the arguments alone and no STARTUPINFO,
// SetForegroundWindow takes a flag in the handle, RegOpenKeyExW ignores the access asked for, and
// the wide C runtime reads %s as a wide string.
// Each is mapped onto the desktop here, by name, so the program's sources stay as they are on the
// device.
#pragma once

#include_next <windows.h>

// Before the names below are mapped: the C++ header takes back any macro of these names.
#include <cwchar>

// The program's entry keeps the device's signature; the desktop entry calls it.
#define WinMain DeviceWinMain
int WINAPI DeviceWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show);

// Starts applicationName with the device's command line (the arguments alone); a null
// STARTUPINFO stands for the default one.
BOOL DeviceCreateProcessW(LPCWSTR applicationName, LPWSTR commandLine,
                          LPSECURITY_ATTRIBUTES processAttributes,
                          LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                          DWORD creationFlags, LPVOID environment, LPCWSTR currentDirectory,
                          LPSTARTUPINFOW startupInfo, LPPROCESS_INFORMATION processInformation);
#define CreateProcessW DeviceCreateProcessW

// On the device a window handle with its lowest bit set brings the window forward together with
// the windows it owns (an open About box); the desktop takes no such handle.
BOOL DeviceSetForegroundWindow(HWND window);
#define SetForegroundWindow DeviceSetForegroundWindow

// The device opens a key for reading whatever access is asked for (programs ask for 0).
LONG DeviceRegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM samDesired, PHKEY result);
#define RegOpenKeyExW DeviceRegOpenKeyExW

// The device C runtime's swprintf and swscanf: %s and %c are wide in a wide format.
int DeviceSwprintf(wchar_t* buffer, size_t count, const wchar_t* format, ...);
int DeviceSwscanf(const wchar_t* input, const wchar_t* format, ...);
#define swprintf DeviceSwprintf
#define swscanf DeviceSwscanf
