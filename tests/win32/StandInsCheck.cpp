// The desktop stand-ins' own behaviour, run under Wine: the device's wide formats on the desktop's
// C runtime, and the handset SDK on a desktop without a game pad. Prints each case that fails and
// ends with the number of failures.
#include <HandsetSdk.h>

#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

int failures = 0;

void Expect(bool holds, const char* what) {
    if (!holds) {
        std::printf("FAILED: %s\n", what);
        ++failures;
    }
}

void CheckSwprintf() {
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
        Expect(c.written == static_cast<int>(std::wcslen(c.expected)) &&
                   std::wcscmp(c.text, c.expected) == 0,
               "swprintf reads %s and %c as wide, %hs as narrow");
    }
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
    Expect(swscanf(L"\nA12345 12.5 3", L"%4s%*s %f %d", tag, &x, &colour) == 3 &&
               std::wcscmp(tag, L"A123") == 0 && x == 12.5f && colour == 3,
           "swscanf reads %4s as at most four wide units");
    Expect(swscanf(L"abc1 #", L"%[a-c]%*d %c", letters, &mark) == 2 &&
               std::wcscmp(letters, L"abc") == 0 && mark == L'#',
           "swscanf reads %[ and %c as wide");
}

void CheckHandsetWithoutPad() {
    SmiAccelerometerCapabilities accelerometer{1, 2, 3, 4};
    SmiAccelerometerVector vector{1.0f, 2.0f, 3.0f};
    SmiOpticalMouseCapabilities mouse{1, 2, 3, 4};
    SmiLedCapabilities led{1, 2, 3, 4};
    SmiLedPattern pattern{0, 750, 250, 4000, 0xFF};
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
    Expect(SmiLedGetCapabilities(0, &led) == SMI_ERROR_NOT_PRESENT && led.colorBits == 0 &&
               SmiLedTurnOn(0, &pattern) == SMI_ERROR_NOT_PRESENT,
           "no LED");
    Expect(SmiHapticsGetCapabilities(&haptics) == SMI_ERROR_NOT_PRESENT && haptics.maxNotes == 0 &&
               SmiHapticsOpen(&handle) == SMI_ERROR_NOT_PRESENT && handle == 0,
           "no motor without a game pad");
    SmiHapticsNote note{};
    Expect(SmiHapticsPlayNotes(0, 1, &note, 0, 0) == SMI_ERROR_INVALID_HANDLE &&
               SmiHapticsClose(0) == SMI_ERROR_INVALID_HANDLE,
           "no motor to play on or close");
}

} // namespace

int main() {
    CheckSwprintf();
    CheckSwscanf();
    CheckHandsetWithoutPad();
    std::printf("%d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
