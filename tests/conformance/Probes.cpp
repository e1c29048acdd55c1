// Calls of the API the product makes, and their edge cases, each printed as "key = value". Built
// twice: for the emulated handheld (the platform's own headers and libraries), and as a plain
// desktop program with mingw-w64's headers against the Windows runtime (run under Wine). The
// outputs are compared key by key against the table of expected differences.
#include <windows.h>

#include <ddraw.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifndef DDSURFACEDESC_DEVICE_SIZE // the desktop's headers: the structures' own sizes
#define DDSURFACEDESC_DEVICE_SIZE static_cast<DWORD>(sizeof(DDSURFACEDESC))
#define DDBLTFX_DEVICE_SIZE static_cast<DWORD>(sizeof(DDBLTFX))
#endif

namespace {

constexpr UINT kProbeMessage = 0x0400; // the first of the program's own messages

void put(const std::string& key, const std::string& value) {
    std::printf("%s = %s\n", key.c_str(), value.c_str());
}

std::string number(long long value) {
    return std::to_string(value);
}

std::string hex(unsigned long long value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", value);
    return text;
}

// Text units as ASCII, anything else as \uXXXX, so keys and values stay on one line.
std::string shown(const WCHAR* text, std::size_t length) {
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned unit = static_cast<unsigned>(text[i]);
        char escape[8];
        if (unit >= 0x21 && unit < 0x7F && unit != '\\') {
            out += static_cast<char>(unit);
        } else {
            std::snprintf(escape, sizeof escape, "\\u%04X", unit);
            out += escape;
        }
    }
    return out;
}

std::string shown(const WCHAR* text) {
    std::size_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return shown(text, length);
}

std::string real(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// ---- wide formatted input --------------------------------------------------------------------

void probeScanIntegers() {
    const WCHAR* formats[] = {TEXT("%d%n"), TEXT("%i%n"),  TEXT("%u%n"), TEXT("%x%n"),
                              TEXT("%o%n"), TEXT("%3d%n"), TEXT("%hd%n")};
    const WCHAR* inputs[] = {TEXT("42"),
                             TEXT("-17"),
                             TEXT("+5"),
                             TEXT("- 5"),
                             TEXT("0x1f"),
                             TEXT("012"),
                             TEXT("0x"),
                             TEXT("0xg"),
                             TEXT("4294967297"),
                             TEXT("-4294967295"),
                             TEXT("2147483648"),
                             TEXT("-2147483649"),
                             TEXT("99999999999999999999"),
                             TEXT("70000"),
                             TEXT("12345"),
                             TEXT(" \t\r\n7"),
                             TEXT("\x00A0"
                                  "7"),
                             TEXT("\x3000"
                                  "7"),
                             TEXT("\x0085"
                                  "7"),
                             TEXT("\xFEFF"
                                  "7"),
                             TEXT(""),
                             TEXT("ff"),
                             TEXT("9z")};
    for (const WCHAR* format : formats) {
        for (const WCHAR* input : inputs) {
            int value = -7;
            short small = -7;
            int read = -1;
            const bool isShort = format[1] == 'h';
            const int result = isShort ? swscanf(input, format, &small, &read)
                                       : swscanf(input, format, &value, &read);
            put("swscanf " + shown(format) + " [" + shown(input) + "]",
                "fields " + number(result) + " value " + number(isShort ? small : value) +
                    " read " + number(read));
        }
    }
}

void probeScanReals() {
    const WCHAR* inputs[] = {TEXT("1.5"),
                             TEXT("-0.25"),
                             TEXT("+1E-2"),
                             TEXT(".5"),
                             TEXT("5."),
                             TEXT("."),
                             TEXT("-.e1"),
                             TEXT("1e"),
                             TEXT("1e+"),
                             TEXT("2E-x"),
                             TEXT("1.5e3x"),
                             TEXT("inf"),
                             TEXT("nan"),
                             TEXT("infinity"),
                             TEXT("0x1p3"),
                             TEXT("1e39"),
                             TEXT("1e-50"),
                             TEXT("007.250"),
                             TEXT("256"),
                             TEXT("3.4028235e38"),
                             TEXT("\x00A0"
                                  "2.5"),
                             TEXT("\x2003"
                                  "2.5"),
                             TEXT("1,5")};
    for (const WCHAR* input : inputs) {
        float single = -7;
        double wide = -7;
        int read = -1;
        int result = swscanf(input, TEXT("%f%n"), &single, &read);
        put("swscanf %f [" + shown(input) + "]",
            "fields " + number(result) + " value " + real(single) + " read " + number(read));
        read = -1;
        result = swscanf(input, TEXT("%lf%n"), &wide, &read);
        put("swscanf %lf [" + shown(input) + "]",
            "fields " + number(result) + " value " + real(wide) + " read " + number(read));
    }
    float narrow = -7;
    put("swscanf %2f [1e5]",
        "fields " + number(swscanf(TEXT("1e5"), TEXT("%2f"), &narrow)) + " value " + real(narrow));
}

// Which of the 65535 units other than 0 swscanf skips as white space before a number.
void probeWhiteSpace() {
    std::string skipped;
    for (unsigned unit = 1; unit <= 0xFFFF; ++unit) {
        if ((unit >= '0' && unit <= '9') || unit == '+' || unit == '-') {
            continue;
        }
        const WCHAR input[] = {static_cast<WCHAR>(unit), '7', 0};
        int value = 0;
        int read = 0;
        if (swscanf(input, TEXT("%d%n"), &value, &read) == 1 && value == 7 && read == 2) {
            skipped += (skipped.empty() ? "" : " ") + hex(unit);
        }
    }
    put("white space skipped before a number", skipped);
}

// The level's own format on entries of the shapes level files hold. Text conversions carry 'l'
// throughout: wide on the device and on the desktop alike (the device reads a bare %s as wide, the
// desktop's C99 functions as narrow; platform/win32 maps the product's formats).
void probeScanLevelEntries() {
    const WCHAR* entries[] = {TEXT("R 256 32 4"),
                              TEXT("\nR 256 32 4 extra"),
                              TEXT("ABCDE 1 2 3"),
                              TEXT("256 32 4"),
                              TEXT("R 1 two 3"),
                              TEXT("R 1 2 3.9"),
                              TEXT("# 10 20 1"),
                              TEXT("\xFEFF"
                                   "R 1 2 3"),
                              TEXT("R\x00A0"
                                   "1\x00A0"
                                   "2 3"),
                              TEXT("R 1 2 4294967297"),
                              TEXT("R 1 2 -4294967295"),
                              TEXT("R\r1\r2\r3"),
                              TEXT("R\v1\f2\t3"),
                              TEXT("\x3000R 1 2 3"),
                              TEXT("R 0x10 2 3"),
                              TEXT("R 1e 2 3"),
                              TEXT("R inf 2 3"),
                              TEXT(""),
                              TEXT("   "),
                              TEXT("\x00E9t\x00E9 1 2 3")};
    for (const WCHAR* entry : entries) {
        WCHAR tag[8] = {};
        float x = -7, y = -7;
        int colour = -7;
        const int result = swscanf(entry, TEXT("%4ls %f %f %d"), tag, &x, &y, &colour);
        put("level entry [" + shown(entry) + "]", "fields " + number(result) + " tag " +
                                                      shown(tag) + " x " + real(x) + " y " +
                                                      real(y) + " colour " + number(colour));
    }
}

void probeScanText() {
    const struct {
        const WCHAR* format;
        const WCHAR* input;
    } cases[] = {
        {TEXT("%3ls%n"), TEXT("abcdef")},
        {TEXT("%ls%n"), TEXT("ab\x00A0"
                             "cd")},
        {TEXT("%ls%n"), TEXT("ab\x2028"
                             "cd")},
        {TEXT("%l[a-c]%n"), TEXT("abcd")},
        {TEXT("%l[^c]%n"), TEXT("abcd")},
        {TEXT("%l[]a]%n"), TEXT("]a]b")},
        {TEXT("%l[c-a]%n"), TEXT("c-ab")},
        {TEXT("%2lc%n"), TEXT("xyz")},
        {TEXT("%lc%n"), TEXT(" x")},
        {TEXT("ab%ls%n"), TEXT("abcd")},
        {TEXT("%% %ls%n"), TEXT("% x")},
        {TEXT("x %ls%n"), TEXT("x\x00A0y")},
    };
    for (const auto& c : cases) {
        WCHAR text[16];
        for (WCHAR& unit : text) {
            unit = '#';
        }
        int read = -1;
        const int result = swscanf(c.input, c.format, text, &read);
        text[15] = 0;
        put("swscanf " + shown(c.format) + " [" + shown(c.input) + "]",
            "fields " + number(result) + " text " + shown(text) + " read " + number(read));
    }
}

// ---- wide formatted output -------------------------------------------------------------------

void probeFormat() {
    WCHAR out[64];
    const auto show = [&](const char* key, int written) {
        put(std::string("swprintf ") + key,
            "written " + number(written) + " text " + (written >= 0 ? shown(out) : "-"));
    };
    show("%ls\\Level-%d.txt", swprintf(out, 64, TEXT("%ls\\Level-%d.txt"), TEXT("\\dir"), 0));
    show("%d", swprintf(out, 64, TEXT("%d|%d|%d"), 0, -2147483647 - 1, 2147483647));
    show("%5d|%-5d|%05d", swprintf(out, 64, TEXT("%5d|%-5d|%05d"), 42, 42, 42));
    show("%x|%X|%o|%u", swprintf(out, 64, TEXT("%x|%X|%o|%u"), 255u, 255u, 8u, 4000000000u));
    show("%lc|%%", swprintf(out, 64, TEXT("%lc|%%"), 'A'));
    show("%.2ls|%5ls|%-5ls|",
         swprintf(out, 64, TEXT("%.2ls|%5ls|%-5ls|"), TEXT("abc"), TEXT("ab"), TEXT("cd")));
    show("%f|%.2f|%e|%g", swprintf(out, 64, TEXT("%f|%.2f|%e|%g"), 1.5, 2.345, 1234.5, 0.0001));
    show("too long", swprintf(out, 4, TEXT("%ls"), TEXT("longer")));
}

// ---- the C runtime's numbers -----------------------------------------------------------------

void probeRand() {
    for (unsigned seed : {1u, 42u, 0u, 4294967295u}) {
        std::srand(seed);
        std::string values;
        for (int i = 0; i < 6; ++i) {
            values += (i > 0 ? " " : "") + number(std::rand());
        }
        put("rand after srand " + number(seed), values);
    }
}

void probeTrigonometry() {
    const double arguments[] = {0.0, 0.5, 1.0, -1.0, 3.141592653589793, 1e-9, 100.0, 1e6, -2.5};
    for (double x : arguments) {
        put("sin " + real(x), real(std::sin(x)));
        put("cos " + real(x), real(std::cos(x)));
        put("atan " + real(x), real(std::atan(x)));
    }
    put("sqrt 2", real(std::sqrt(2.0)));
}

// ---- files and the module --------------------------------------------------------------------

void probeFiles() {
    WCHAR name[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(GetModuleHandleW(nullptr), name, MAX_PATH);
    put("module name is absolute", number(length > 0 && (name[0] == '\\' || name[1] == ':')));
    WCHAR small[4] = {'#', '#', '#', '#'};
    put("module name in 4 units", "length " + number(GetModuleFileNameW(nullptr, small, 4)) +
                                      " last unit " + number(small[3]));
    const auto opens = [](const WCHAR* path) {
        HANDLE file =
            CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        const bool opened = file != INVALID_HANDLE_VALUE;
        if (opened) {
            CloseHandle(file);
        }
        return number(opened);
    };
    put("open the module file", opens(name));
    WCHAR upper[MAX_PATH];
    for (DWORD i = 0; i <= length && i < MAX_PATH; ++i) {
        const WCHAR unit = name[i];
        upper[i] = unit >= 'a' && unit <= 'z' ? static_cast<WCHAR>(unit - 'a' + 'A') : unit;
    }
    put("open the module file named in upper case", opens(upper));
    put("open a missing file", opens(TEXT("\\no such folder\\no such file.txt")));
    HANDLE file =
        CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD high = 7;
    put("file size is positive, high part",
        number(GetFileSize(file, &high) > 0) + " " + number(high));
    char bytes[2];
    DWORD read = 9;
    put("read 0 bytes", number(ReadFile(file, bytes, 0, &read, nullptr)) + " read " + number(read));
    put("close twice", number(CloseHandle(file)) + " " + number(CloseHandle(file)));
}

void probeRegistry() {
    HKEY key = nullptr;
    put("open a missing key",
        number(RegOpenKeyExW(HKEY_LOCAL_MACHINE, TEXT("Software\\No Such Key"), 0, 0, &key)));
    DWORD value = 0;
    DWORD size = sizeof value;
    put("query on a null key",
        number(RegQueryValueExW(nullptr, TEXT("Angle"), nullptr, nullptr,
                                reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS));
}

// ---- windows and the queue -------------------------------------------------------------------

std::vector<std::string> heard;
HWND labelled[3];

std::string labelOf(HWND window) {
    for (int i = 0; i < 3; ++i) {
        if (labelled[i] == window) {
            return std::string(1, static_cast<char>('A' + i));
        }
    }
    return "?";
}

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        heard.push_back("create");
        break;
    case WM_SIZE:
        heard.push_back(labelOf(window) + ":size");
        break;
    case WM_ACTIVATE:
        heard.push_back(labelOf(window) +
                        (LOWORD(wParam) == WA_INACTIVE ? ":inactive" : ":active"));
        break;
    case WM_DESTROY:
        heard.push_back(labelOf(window) + ":destroy");
        break;
    case WM_CLOSE:
        heard.push_back(labelOf(window) + ":close");
        return 0;
    case WM_COMMAND:
        heard.push_back("command " + number(LOWORD(wParam)) + " " +
                        number(static_cast<long long>(wParam >> 16)));
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

std::string takeHeard() {
    std::string all;
    for (const std::string& each : heard) {
        all += (all.empty() ? "" : " ") + each;
    }
    heard.clear();
    return all.empty() ? "-" : all;
}

void probeWindows() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = recordingProc;
    windowClass.lpszClassName = TEXT("PROBE");
    put("register a class", number(RegisterClassW(&windowClass) != 0));
    put("register it again", number(RegisterClassW(&windowClass) != 0));
    for (HWND& window : labelled) {
        window = CreateWindowExW(0, TEXT("PROBE"), TEXT("Probe"), 0, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    }
    put("creation messages", takeHeard());
    put("find by class and title", number(FindWindowW(TEXT("PROBE"), TEXT("Probe")) != nullptr));
    ShowWindow(labelled[0], SW_SHOW);
    ShowWindow(labelled[1], SW_SHOW);
    put("show A then B", takeHeard());
    ShowWindow(labelled[1], SW_HIDE);
    put("hide the active B", takeHeard());
    ShowWindow(labelled[1], SW_SHOW);
    takeHeard();
    DestroyWindow(labelled[1]);
    put("destroy the active B", takeHeard());
    put("destroy B again", number(DestroyWindow(labelled[1])));
    put("post to destroyed B", number(PostMessageW(labelled[1], kProbeMessage, 0, 0)));

    PostMessageW(labelled[2], kProbeMessage, 1, 0);
    PostMessageW(nullptr, kProbeMessage, 2, 0);
    PostMessageW(labelled[2], kProbeMessage, 3, 0);
    DestroyWindow(labelled[2]);
    takeHeard();
    std::string left;
    MSG message;
    while (PeekMessageW(&message, nullptr, kProbeMessage, kProbeMessage, PM_REMOVE)) {
        left += (left.empty() ? "" : " ") + number(static_cast<long long>(message.wParam));
    }
    put("posted to C, then C destroyed: left", left.empty() ? "-" : left);

    PostMessageW(labelled[0], WM_CLOSE, 0, 0);
    put("peek without removing",
        number(PeekMessageW(&message, nullptr, WM_CLOSE, WM_CLOSE, PM_NOREMOVE)));
    put("then remove", number(PeekMessageW(&message, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE)));
    put("then nothing", number(PeekMessageW(&message, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE)));
    PostQuitMessage(3);
    std::string quits;
    for (UINT flags : {PM_NOREMOVE, PM_NOREMOVE, PM_REMOVE, PM_REMOVE}) {
        const BOOL found = PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, flags);
        quits += (quits.empty() ? "" : " ") +
                 (found ? "quit " + number(static_cast<long long>(message.wParam)) : "-");
    }
    put("quit peeked twice, taken, then", quits);
    DestroyWindow(labelled[0]);
    put("destroy A", takeHeard());
}

// ---- resources and dialogs -------------------------------------------------------------------

void probeResources() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WCHAR text[64];
    const auto load = [&](UINT id, int size) {
        for (WCHAR& unit : text) {
            unit = '#';
        }
        const int length = LoadStringW(instance, id, text, size);
        text[63] = 0;
        return "length " + number(length) + " text " + shown(text);
    };
    put("LoadStringW 1", load(1, 64));
    put("LoadStringW 1 into 4", load(1, 4));
    put("LoadStringW 1 into 1", load(1, 1));
    put("LoadStringW 2", load(2, 64));
    put("LoadStringW 17, second block", load(17, 64));
    put("LoadStringW missing 3", load(3, 64));
    put("LoadIconW 300", number(LoadIconW(instance, MAKEINTRESOURCE(300)) != nullptr));
    put("LoadIconW missing 301", number(LoadIconW(instance, MAKEINTRESOURCE(301)) != nullptr));
    HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCE(100));
    put("LoadAcceleratorsW 100", number(accelerators != nullptr));
    put("LoadAcceleratorsW missing 101",
        number(LoadAcceleratorsW(instance, MAKEINTRESOURCE(101)) != nullptr));
    HWND window = CreateWindowExW(0, TEXT("PROBE"), TEXT("Accelerated"), 0, 0, 0, 50, 50, nullptr,
                                  nullptr, nullptr, nullptr);
    for (WPARAM key : {WPARAM{0x70}, WPARAM{0x42}}) {
        MSG message = {};
        message.hwnd = window;
        message.message = WM_KEYDOWN;
        message.wParam = key;
        heard.clear();
        const int translated = TranslateAcceleratorW(window, accelerators, &message);
        put("TranslateAcceleratorW key " + hex(key), number(translated) + " " + takeHeard());
    }
    DestroyWindow(window);
    heard.clear();
}

std::vector<std::string> dialogHeard;

void noteDialog(const std::string& what) {
    dialogHeard.push_back(what);
}

// Closes itself from WM_INITDIALOG, answers the posted IDCANCEL with a posted Return, and ends on
// the default button's command.
INT_PTR CALLBACK probeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        noteDialog("create");
        return FALSE;
    case WM_SIZE:
        noteDialog("size");
        return FALSE;
    case WM_SETFONT:
        noteDialog("setfont");
        return FALSE;
    case WM_INITDIALOG:
        noteDialog("initdialog " + number(static_cast<long long>(lParam)));
        SendMessageW(dialog, WM_CLOSE, 0, 0);
        noteDialog("after close");
        return TRUE;
    case WM_CLOSE:
        noteDialog("close");
        return FALSE;
    case WM_COMMAND:
        noteDialog("command " + number(LOWORD(wParam)) + " notification " +
                   number(static_cast<long long>(wParam >> 16)) + " button " + number(lParam != 0));
        if (LOWORD(wParam) == IDCANCEL) {
            PostMessageW(dialog, WM_KEYDOWN, VK_RETURN, 0);
        } else if (LOWORD(wParam) == 7) {
            EndDialog(dialog, 5);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

void probeDialog() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCE(200), RT_DIALOG);
    HGLOBAL loaded = found != nullptr ? LoadResource(instance, found) : nullptr;
    put("the dialog template", number(loaded != nullptr));
    if (loaded == nullptr) {
        return;
    }
    const INT_PTR result = DialogBoxIndirectParamW(
        instance, static_cast<LPCDLGTEMPLATE>(LockResource(loaded)), nullptr, probeDialogProc, 42);
    std::string all;
    for (const std::string& each : dialogHeard) {
        all += (all.empty() ? "" : ", ") + each;
    }
    put("dialog result", number(static_cast<long long>(result)));
    put("dialog messages", all);
}

// ---- DirectDraw --------------------------------------------------------------------------------

IDirectDrawSurface* makeSurface(IDirectDraw* directDraw, DWORD width, DWORD height,
                                HRESULT* result) {
    DDSURFACEDESC desc = {};
    desc.dwSize = DDSURFACEDESC_DEVICE_SIZE;
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = width;
    desc.dwHeight = height;
    IDirectDrawSurface* surface = nullptr;
    *result = directDraw->CreateSurface(&desc, &surface, nullptr);
    return surface;
}

std::string pixelsOf(IDirectDrawSurface* surface, int width, int height) {
    DDSURFACEDESC desc = {};
    desc.dwSize = DDSURFACEDESC_DEVICE_SIZE;
    if (surface->Lock(nullptr, &desc, 0, nullptr) != DD_OK) {
        return "not locked";
    }
    std::string rows;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(desc.lpSurface) +
                                                         y * desc.lPitch);
        for (int x = 0; x < width; ++x) {
            char cell[12];
            std::snprintf(cell, sizeof cell, "%s%06lX", x > 0 ? "," : (y > 0 ? "/" : ""),
                          static_cast<unsigned long>(row[x] & 0xFFFFFF));
            rows += cell;
        }
    }
    surface->Unlock(nullptr);
    return rows;
}

HRESULT fill(IDirectDrawSurface* surface, RECT* rect, DWORD colour) {
    DDBLTFX fx = {};
    fx.dwSize = DDBLTFX_DEVICE_SIZE;
    fx.dwFillColor = colour;
    return surface->Blt(rect, nullptr, nullptr, DDBLT_COLORFILL, &fx);
}

// GDI copies between two surfaces' DCs over blits still pending, and a clipper without a window.
void probeGdiAndClipping(IDirectDraw* directDraw, IDirectDrawSurface* target,
                         IDirectDrawSurface* sprite) {
    fill(target, nullptr, 0x00000080);
    fill(sprite, nullptr, 0x00808000);
    HDC to = nullptr;
    HDC from = nullptr;
    target->GetDC(&to);
    sprite->GetDC(&from);
    put("BitBlt between surface DCs", number(BitBlt(to, 1, 1, 2, 2, from, 0, 0, SRCCOPY)));
    put("BitBlt partly outside", number(BitBlt(to, 3, 3, 2, 2, from, 0, 0, SRCCOPY)));
    sprite->ReleaseDC(from);
    target->ReleaseDC(to);
    put("pixels after GDI copies", pixelsOf(target, 4, 4));
    target->GetDC(&to);
    sprite->GetDC(&from);
    put("BitBlt with another raster operation",
        number(BitBlt(to, 0, 0, 1, 1, from, 0, 0, 0x00EE0086 /* SRCPAINT */)));
    put("BitBlt of a negative width", number(BitBlt(to, 0, 0, -1, 1, from, 0, 0, SRCCOPY)));
    sprite->ReleaseDC(from);
    target->ReleaseDC(to);
    fill(target, nullptr, 0x00000080);

    IDirectDrawClipper* clipper = nullptr;
    put("CreateClipper",
        hex(static_cast<std::uint32_t>(directDraw->CreateClipper(0, &clipper, nullptr))));
    if (clipper == nullptr) {
        return;
    }
    put("SetClipper", hex(static_cast<std::uint32_t>(target->SetClipper(clipper))));
    RECT reaching = {2, 2, 9, 9};
    put("fill reaching beyond, with a clipper without a window",
        hex(static_cast<std::uint32_t>(fill(target, &reaching, 0x00FFFFFF))));
    put("pixels after the clipped fill", pixelsOf(target, 4, 4));
    target->SetClipper(nullptr);
    clipper->Release();
}

void probeDirectDraw() {
    IDirectDraw* directDraw = nullptr;
    put("DirectDrawCreate",
        hex(static_cast<std::uint32_t>(DirectDrawCreate(nullptr, &directDraw, nullptr))));
    if (directDraw == nullptr) {
        return;
    }
    HRESULT result = 0;
    IDirectDrawSurface* early = makeSurface(directDraw, 4, 4, &result);
    put("CreateSurface before SetCooperativeLevel", hex(static_cast<std::uint32_t>(result)));
    if (early != nullptr) {
        early->Release();
    }
    put("SetCooperativeLevel",
        hex(static_cast<std::uint32_t>(directDraw->SetCooperativeLevel(nullptr, 8 /* normal */))));
    IDirectDrawSurface* target = makeSurface(directDraw, 4, 4, &result);
    put("CreateSurface 4x4", hex(static_cast<std::uint32_t>(result)));
    IDirectDrawSurface* sprite = makeSurface(directDraw, 2, 2, &result);
    if (target == nullptr || sprite == nullptr) {
        return;
    }
    DDSURFACEDESC desc = {};
    desc.dwSize = DDSURFACEDESC_DEVICE_SIZE;
    target->GetSurfaceDesc(&desc);
    put("surface description", "width " + number(desc.dwWidth) + " height " +
                                   number(desc.dwHeight) + " bits " +
                                   number(desc.ddpfPixelFormat.dwRGBBitCount) + " red mask " +
                                   hex(desc.ddpfPixelFormat.dwRBitMask));
    put("fill all", hex(static_cast<std::uint32_t>(fill(target, nullptr, 0x000000FF))));
    RECT corner = {1, 1, 3, 3};
    fill(target, &corner, 0x00FF0000);
    put("pixels after fills", pixelsOf(target, 4, 4));
    RECT outside = {2, 2, 6, 6};
    put("fill beyond the surface", hex(static_cast<std::uint32_t>(fill(target, &outside, 0))));
    RECT backwards = {3, 3, 1, 1};
    put("fill a backwards rectangle", hex(static_cast<std::uint32_t>(fill(target, &backwards, 0))));
    put("fill without fx", hex(static_cast<std::uint32_t>(
                               target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr))));

    fill(sprite, nullptr, 0);
    RECT dot = {0, 0, 1, 1};
    fill(sprite, &dot, 0x0000FF00);
    put("keyed blit without a key", hex(static_cast<std::uint32_t>(target->Blt(
                                        nullptr, sprite, nullptr, DDBLT_KEYSRC, nullptr))));
    DDCOLORKEY key = {0, 0};
    put("SetColorKey", hex(static_cast<std::uint32_t>(sprite->SetColorKey(DDCKEY_SRCBLT, &key))));
    put("SetColorKey destination key",
        hex(static_cast<std::uint32_t>(sprite->SetColorKey(4 /* DDCKEY_DESTBLT */, &key))));
    put("keyed stretch 2x2 to 4x4", hex(static_cast<std::uint32_t>(target->Blt(
                                        nullptr, sprite, nullptr, DDBLT_KEYSRC, nullptr))));
    put("pixels after the keyed stretch", pixelsOf(target, 4, 4));
    RECT half = {0, 0, 3, 1};
    RECT from = {0, 0, 2, 1};
    target->Blt(&half, sprite, &from, 0, nullptr);
    put("pixels after a plain stretch 2 to 3", pixelsOf(target, 4, 4));
    RECT beyond = {0, 0, 3, 3};
    put("blit from beyond the source",
        hex(static_cast<std::uint32_t>(target->Blt(nullptr, sprite, &beyond, 0, nullptr))));

    probeGdiAndClipping(directDraw, target, sprite);

    HDC dc = nullptr;
    put("GetDC", hex(static_cast<std::uint32_t>(target->GetDC(&dc))));
    HDC second = nullptr;
    put("GetDC again", hex(static_cast<std::uint32_t>(target->GetDC(&second))));
    put("ReleaseDC", hex(static_cast<std::uint32_t>(target->ReleaseDC(dc))));
    put("ReleaseDC again", hex(static_cast<std::uint32_t>(target->ReleaseDC(dc))));
    put("Unlock when not locked", hex(static_cast<std::uint32_t>(target->Unlock(nullptr))));
    DDSURFACEDESC lockDesc = {};
    lockDesc.dwSize = DDSURFACEDESC_DEVICE_SIZE;
    target->Lock(nullptr, &lockDesc, 0, nullptr);
    put("Blt while locked", hex(static_cast<std::uint32_t>(fill(target, nullptr, 0))));
    target->Unlock(nullptr);
    sprite->Release();
    target->Release();
    directDraw->Release();
}

} // namespace

// On the handheld the emulator starts the probes as its program; on the desktop they are a console
// program, so that Wine hands their output on.
#ifdef _WIN32
int wmain() {
#else
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
#endif
    probeScanIntegers();
    probeScanReals();
    probeWhiteSpace();
    probeScanLevelEntries();
    probeScanText();
    probeFormat();
    probeRand();
    probeTrigonometry();
    probeFiles();
    probeRegistry();
    probeWindows();
    probeResources();
    probeDialog();
    probeDirectDraw();
    std::fflush(stdout);
    return 0;
}
