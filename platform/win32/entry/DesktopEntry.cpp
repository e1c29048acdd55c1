// The desktop's entry point: the C runtime calls wWinMain with the wide command line without the
// program's name, which is what the program's own WinMain gets on the device.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show) {
    return DeviceWinMain(instance, previous, commandLine, show);
}
