// The desktop stand-ins' own behaviour, run under Wine: the device's wide formats on the desktop's
// C runtime, the handset SDK on a desktop without a game pad, its LED in the title bar, and the
// registry opened as the device opens it. Prints each case that fails and
// ends with the number of failures.
#include <HandsetSdk.h>

#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

// Calls the desktop replacements for device functions with known inputs and compares results,
// output values and, for the LED, a pixel of the window's icon. The checks run one after another
// from main and share this one count, which becomes the last line printed and decides the exit
// code. A failed check does not stop the ones after it. The LED check needs a process that has no
// window yet, so no check before it may leave one open.
int failures = 0;

// The text is passed as an argument, not as the format, so names such as %s in it are printed as
// they stand.
void Expect(bool holds, const char* what) {
    if (!holds) {
        std::printf("FAILED: %s\n", what);
        ++failures;
    }
}

void CheckSwprintf() {
    // One buffer for each case, because all four calls run while the table is built, before the
    // first comparison.
    wchar_t out[4][64];
    const struct {
        int written;
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {swprintf(out[0], 64, L"%s\\Level-%d.txt", L"C:\\games", 0), out[0],
         L"C:\\games\\Level-0.txt"},
        {swprintf(out[1], 64, L"[%6s|%-6s]", L"ab", L"cd"), out[1], L"[    ab|cd    ]"},
        {swprintf(out[2], 64, L"%c%lc%hs", L'a', L'b', "cd"), out[2], L"abcd"},
        {swprintf(out[3], 64, L"%%s %ls", L"ab"), out[3], L"%s ab"},
    };
    for (const auto& c : cases) {
        // The count returned leaves out the terminating zero, just as wcslen does.
        Expect(c.written == static_cast<int>(std::wcslen(c.expected)) &&
                   std::wcscmp(c.text, c.expected) == 0,
               "swprintf reads %s and %c as wide, %hs as narrow");
    }
    // Filled with x, so that a zero in the first place can only come from the call. "longer" needs
    // 7 units with its terminator and there is room for 4.
    wchar_t small[4] = {L'x', L'x', L'x', L'x'};
    Expect(swprintf(small, 4, L"%s", L"longer") == -1 && small[0] == 0,
           "swprintf leaves an empty string and -1 when the text does not fit");
}

void CheckSwscanf() {
    wchar_t tag[8] = {};
    wchar_t letters[8] = {};
    wchar_t mark = 0;
    float x = 0.0f;
    int colour = -1;
    // %4s skips the line break and takes A123, %*s drops the remaining 45 without counting it, and
    // 12.5 and 3 follow: three values stored.
    Expect(swscanf(L"\nA12345 12.5 3", L"%4s%*s %f %d", tag, &x, &colour) == 3 &&
               std::wcscmp(tag, L"A123") == 0 && x == 12.5f && colour == 3,
           "swscanf reads %4s as at most four wide units");
    // The set takes abc, %*d drops the 1, and the space in the format skips the blank that %c
    // would otherwise read. Two values are counted.
    Expect(swscanf(L"abc1 #", L"%[a-c]%*d %c", letters, &mark) == 2 &&
               std::wcscmp(letters, L"abc") == 0 && mark == L'#',
           "swscanf reads %[ and %c as wide");
}

// The LED's colour shows as the program window's small icon, outside its client area.
void CheckLedInTheTitleBar() {
    SmiLedCapabilities led{1, 2, 3, 4};
    SmiLedPattern pattern{0, 750, 250, 4000, RGB(0x20, 0x40, 0xC0)};
    // This has to come before the window is created, since the same call is expected to succeed
    // afterwards.
    Expect(SmiLedTurnOn(0, &pattern) == SMI_ERROR_DEVICE_FAILURE,
           "no LED to show before the program has a window");
    // STATIC is a class that Windows registers itself, so the check needs no window procedure of
    // its own.
    HWND window = CreateWindowExW(0, L"STATIC", L"Vantrel", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                  nullptr, nullptr, nullptr, nullptr);
    Expect(SmiLedGetCapabilities(0, &led) == SMI_SUCCESS && led.colorBits == 24, "an LED");
    Expect(SmiLedTurnOn(0, &pattern) == SMI_SUCCESS, "the LED turns on");
    HICON icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
    ICONINFO info = {};
    // Black differs from the expected colour, so a missing icon fails the comparison below.
    DWORD centre = 0;
    if (icon != nullptr && GetIconInfo(icon, &info)) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, info.hbmColor);
        // The middle of a 16 x 16 icon.
        centre = GetPixel(dc, 8, 8);
        // A bitmap should not be deleted while it is selected into a device context. GetIconInfo
        // makes two new bitmaps that the caller has to delete.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    Expect(centre == RGB(0x20, 0x40, 0xC0), "the small icon shows the LED's colour");
    DestroyWindow(window);
}

// The program opens the rotation key asking for no access, as on the device, and still reads it.
void CheckRotationKeyReads() {
    HKEY key = nullptr;
    DWORD angle = 90;
    Expect(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\VantrelStandIns", 0, nullptr, 0,
                           KEY_WRITE, nullptr, &key, nullptr) == ERROR_SUCCESS &&
               RegSetValueExW(key, L"Angle", 0, REG_DWORD, reinterpret_cast<BYTE*>(&angle),
                              sizeof angle) == ERROR_SUCCESS,
           "a key to read");
    RegCloseKey(key);
    // Cleared, so that the 90 expected below can only have come from the registry.
    angle = 0;
    DWORD size = sizeof angle;
    Expect(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\VantrelStandIns", 0, 0, &key) ==
                   ERROR_SUCCESS &&
               RegQueryValueExW(key, L"Angle", nullptr, nullptr, reinterpret_cast<BYTE*>(&angle),
                                &size) == ERROR_SUCCESS &&
               angle == 90,
           "a key opened with samDesired 0 can be read");
    RegCloseKey(key);
    // Removes the key again, so nothing of this check stays in the user's registry.
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\VantrelStandIns");
}

void CheckHandsetWithoutPad() {
    // The structures and the handle start with values other than zero, so finding zeros afterwards
    // proves that the calls cleared them even though they report failure.
    SmiAccelerometerCapabilities accelerometer{1, 2, 3, 4};
    SmiAccelerometerVector vector{1.0f, 2.0f, 3.0f};
    SmiOpticalMouseCapabilities mouse{1, 2, 3, 4};
    SmiHapticsCapabilities haptics{1, 2, 3, 4};
    SMI_HANDLE handle = 7;
    Expect(SmiAccelerometerGetCapabilities(&accelerometer) == SMI_ERROR_NOT_PRESENT &&
               accelerometer.axes == 0 && accelerometer.sampleRateHz == 0,
           "no accelerometer, and its capabilities zeroed");
    Expect(SmiAccelerometerGetVector(&vector) == SMI_ERROR_NOT_PRESENT && vector.x == 0.0f,
           "no tilt, and the vector zeroed");
    Expect(SmiOpticalMouseGetCapabilities(&mouse) == SMI_ERROR_NOT_PRESENT &&
               mouse.supportedModes == 0 && SmiOpticalMouseSetMode(1) == SMI_ERROR_NOT_PRESENT,
           "no optical mouse");
    Expect(SmiKeyMsgIsFromWheelKey(VK_UP, 0x48) == 0, "no key comes from a wheel");
    Expect(SmiHapticsGetCapabilities(&haptics) == SMI_ERROR_NOT_PRESENT && haptics.maxNotes == 0 &&
               SmiHapticsOpen(&handle) == SMI_ERROR_NOT_PRESENT && handle == 0,
           "no motor without a game pad");
    SmiHapticsNote note{};
    // 0 is what the failed open left in the handle, so a caller that goes on regardless gets an
    // error from both calls.
    Expect(SmiHapticsPlayNotes(0, 1, &note, 0, 0) == SMI_ERROR_INVALID_HANDLE &&
               SmiHapticsClose(0) == SMI_ERROR_INVALID_HANDLE,
           "no motor to play on or close");
}

} // namespace

int main() {
    CheckSwprintf();
    CheckSwscanf();
    CheckHandsetWithoutPad();
    CheckLedInTheTitleBar();
    CheckRotationKeyReads();
    std::printf("%d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
