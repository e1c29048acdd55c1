// The device C runtime's swprintf on the desktop's, and its swscanf, which is the device build's
// own: the desktop's reads other number forms and other white space. In a wide format the device
// reads %s and %c as wide, where the desktop's C99 swprintf reads them as narrow: such a directive
// without a length modifier gets 'l', which means wide on both, and the rest is left as it is.
#include "coredll/crt/WideScan.h"

#include <windows.h>

#include <cstdarg>
#include <cwchar>
#include <string>

#undef swprintf
#undef swscanf

namespace {

bool IsLengthModifier(wchar_t c) {
    return std::wcschr(L"hlLqjztI", c) != nullptr && c != 0;
}

bool IsFlagWidthOrPrecision(wchar_t c) {
    return c != 0 && std::wcschr(L"-+ #0123456789.*", c) != nullptr;
}

std::wstring DesktopFormat(const wchar_t* format) {
    std::wstring out;
    while (*format != 0) {
        wchar_t c = *format++;
        out += c;
        if (c != L'%') {
            continue;
        }
        while (IsFlagWidthOrPrecision(*format)) {
            out += *format++;
        }
        bool hasLength = IsLengthModifier(*format);
        while (IsLengthModifier(*format)) {
            out += *format++;
        }
        if (!hasLength && (*format == L's' || *format == L'c')) {
            out += L'l';
        }
        if (*format != 0) {
            out += *format++;
        }
    }
    return out;
}

} // namespace

int DeviceSwprintf(wchar_t* buffer, size_t count, const wchar_t* format, ...) {
    std::wstring desktopFormat = DesktopFormat(format);
    va_list arguments;
    va_start(arguments, format);
    int written = vswprintf(buffer, count, desktopFormat.c_str(), arguments);
    va_end(arguments);
    // Text that does not fit leaves an empty string and -1, as on the device; the desktop's
    // function may instead return the length the whole text would have had.
    if (written < 0 || static_cast<size_t>(written) >= count) {
        if (count > 0) {
            buffer[0] = 0;
        }
        return -1;
    }
    return written;
}

int DeviceSwscanf(const wchar_t* input, const wchar_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int assigned = coredll::scanWide(input, format, arguments);
    va_end(arguments);
    return assigned;
}
