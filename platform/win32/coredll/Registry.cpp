// The device's RegOpenKeyExW ignores samDesired, and its programs pass 0; the desktop grants
// exactly what is asked for, so 0 could open a key but never read it. Reading is always asked for.
#include <windows.h>

#undef RegOpenKeyExW

LONG DeviceRegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM samDesired, PHKEY result) {
    return RegOpenKeyExW(key, subKey, options, samDesired | KEY_READ, result);
}
