// Drives the Windows build under Wine as a player would, one step per argument group, and stops
// at the first step that fails (exit code 1, with the reason on stderr). Every wait has a time
// limit, so a step that never completes fails instead of hanging the test.
//
//   start EXE          start the program
//   window             wait for its main window
//   wait MS            let it run
//   key NAME           press and release LEFT, RIGHT or RETURN
//   ctrl LETTER        press the letter with Ctrl held
//   click              click the middle of the client area
//   softkey N          choose item N of the menu bar
//   menuitem N         choose item N of the open popup menu
//   about-open         wait for the About box: the focus, a close button, the icon at the system
//   size about-close        send what the About box's close button sends; wait for it to go
//   about-gone MS      the About box must be gone within MS
//   settle             wait until the picture stays still
//   compare PNG BMP    compare the client area with PNG (see ScreenCompare.h), saving it as BMP
//   second-copy EXE    start EXE again: it must end at once, bringing the one main window forward
//   exit CODE          wait for the program to end with CODE
//   install DLL        call DLL's Install_Exit as the installer does
//   file PATH          wait for another process to write the file PATH
//   dialog-template EXE  check the About box's compiled template in EXE
#include "tests/win32/DialogTemplateCheck.h"
#include "tests/win32/ScreenCapture.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD kPatienceMs = 10000;
constexpr DWORD kPollMs = 50;
constexpr DWORD kInputGapMs = 60;
constexpr int kAboutIcon = 201;

PROCESS_INFORMATION program = {};

bool Fail(const std::string& why) {
    std::fprintf(stderr, "wine-driver: %s\n", why.c_str());
    return false;
}

std::wstring Wide(const char* text) {
    int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, &wide[0], size);
    wide.resize(wide.size() - 1);
    return wide;
}

HWND MainWindow() {
    return FindWindowW(L"VANTREL", L"Vantrel");
}

HWND AboutBox() {
    return FindWindowW(reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(0x8002)), L"About Vantrel");
}

template <typename Condition> bool WaitFor(Condition condition) {
    for (DWORD waited = 0; waited < kPatienceMs; waited += kPollMs) {
        if (condition()) {
            return true;
        }
        Sleep(kPollMs);
    }
    return condition();
}

bool Start(const char* path, PROCESS_INFORMATION* process) {
    std::wstring line = L"\"" + Wide(path) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        process)) {
        return Fail(std::string("cannot start ") + path);
    }
    return true;
}

// Input goes to the program's foreground window: the main window, or the box it has open.
void Send(std::vector<INPUT> inputs) {
    SetForegroundWindow(GetLastActivePopup(MainWindow()));
    Sleep(kInputGapMs);
    for (INPUT& input : inputs) {
        SendInput(1, &input, sizeof input);
        Sleep(kInputGapMs);
    }
}

INPUT Key(WORD virtualKey, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

void AddPresses(std::vector<INPUT>* keys, WORD virtualKey, int times) {
    for (int i = 0; i < times; ++i) {
        keys->push_back(Key(virtualKey, false));
        keys->push_back(Key(virtualKey, true));
    }
}

bool PressKey(const char* name) {
    struct Named {
        const char* name;
        WORD key;
    };
    const Named keys[] = {{"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT}, {"RETURN", VK_RETURN}};
    for (const Named& named : keys) {
        if (std::strcmp(named.name, name) == 0) {
            std::vector<INPUT> keys;
            AddPresses(&keys, named.key, 1);
            Send(keys);
            return true;
        }
    }
    return Fail(std::string("unknown key ") + name);
}

bool PressCtrl(const char* letter) {
    WORD key = static_cast<WORD>(letter[0]);
    Send({Key(VK_CONTROL, false), Key(key, false), Key(key, true), Key(VK_CONTROL, true)});
    return true;
}

// A left click at a point on the screen.
void ClickAt(POINT point) {
    SetCursorPos(point.x, point.y);
    INPUT down = {};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    INPUT up = down;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    Send({down, up});
}

POINT Middle(const RECT& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

bool ClickClient() {
    RECT client = {};
    GetClientRect(MainWindow(), &client);
    MapWindowPoints(MainWindow(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    ClickAt(Middle(client));
    return true;
}

// The menu bar from the keyboard: F10 opens it on its first item, the arrows move along it and
// Return chooses, as for a player without a mouse.
bool ChooseSoftKey(int item) {
    std::vector<INPUT> keys;
    AddPresses(&keys, VK_F10, 1);
    AddPresses(&keys, VK_RIGHT, item);
    AddPresses(&keys, VK_RETURN, 1);
    Send(keys);
    return true;
}

// In an open popup the first item is chosen; each step down moves to the next.
bool ChooseMenuItem(int item) {
    std::vector<INPUT> keys;
    AddPresses(&keys, VK_DOWN, item);
    AddPresses(&keys, VK_RETURN, 1);
    Send(keys);
    return true;
}

bool AboutOpens() {
    if (!WaitFor([] { return AboutBox() != nullptr && IsWindowVisible(AboutBox()); })) {
        return Fail("the About box did not open");
    }
    if (!WaitFor([] { return GetForegroundWindow() == AboutBox(); })) {
        return Fail("the About box did not take the focus");
    }
    if ((GetWindowLongPtrW(AboutBox(), GWL_STYLE) & WS_SYSMENU) == 0) {
        return Fail("the About box has no close button");
    }
    RECT icon = {};
    GetClientRect(GetDlgItem(AboutBox(), kAboutIcon), &icon);
    if (icon.right != GetSystemMetrics(SM_CXICON) || icon.bottom != GetSystemMetrics(SM_CYICON)) {
        return Fail("the About box's icon is not at the system's icon size");
    }
    return true;
}

// What the caption's close button sends.
bool AboutCloses() {
    PostMessageW(AboutBox(), WM_SYSCOMMAND, SC_CLOSE, 0);
    if (!WaitFor([] { return AboutBox() == nullptr; })) {
        return Fail("the About box did not close");
    }
    return true;
}

// The box goes within ms of the key that closes it.
bool AboutGoesWithin(const char* ms) {
    const DWORD limit = std::strtoul(ms, nullptr, 10);
    for (DWORD waited = 0; AboutBox() != nullptr; waited += kPollMs) {
        if (waited >= limit) {
            return Fail("the About box was still open after " + std::string(ms) + " ms");
        }
        Sleep(kPollMs);
    }
    return true;
}

bool ExitsWith(const char* code) {
    if (WaitForSingleObject(program.hProcess, kPatienceMs) != WAIT_OBJECT_0) {
        TerminateProcess(program.hProcess, 99);
        return Fail("the program did not end");
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(program.hProcess, &exitCode);
    if (exitCode != std::strtoul(code, nullptr, 10)) {
        return Fail("exit code " + std::to_string(exitCode) + ", expected " + code);
    }
    return true;
}

// The running copy, minimised first, must come back to the front.
bool SecondCopyEnds(const char* path) {
    ShowWindow(MainWindow(), SW_MINIMIZE);
    PROCESS_INFORMATION second = {};
    if (!Start(path, &second)) {
        return false;
    }
    DWORD waited = WaitForSingleObject(second.hProcess, kPatienceMs);
    DWORD exitCode = 0;
    GetExitCodeProcess(second.hProcess, &exitCode);
    if (waited != WAIT_OBJECT_0) {
        TerminateProcess(second.hProcess, 99);
    }
    CloseHandle(second.hProcess);
    CloseHandle(second.hThread);
    if (waited != WAIT_OBJECT_0 || exitCode != 0) {
        return Fail("the second copy did not end at once with code 0");
    }
    HWND first = MainWindow();
    if (first == nullptr || FindWindowExW(nullptr, first, L"VANTREL", L"Vantrel") != nullptr) {
        return Fail("there is not exactly one main window");
    }
    if (IsIconic(first) || GetForegroundWindow() != first) {
        return Fail("the running copy was not brought forward");
    }
    return true;
}

bool Install(const char* path) {
    HMODULE library = LoadLibraryW(Wide(path).c_str());
    if (library == nullptr) {
        return Fail(std::string("cannot load ") + path);
    }
    typedef int (*InstallExit)(HWND, LPCWSTR, WORD, WORD, WORD, WORD, WORD);
    auto installExit = reinterpret_cast<InstallExit>(
        reinterpret_cast<void*>(GetProcAddress(library, "Install_Exit")));
    if (installExit == nullptr) {
        return Fail("no Install_Exit");
    }
    int result = installExit(nullptr, L"\\Program Files\\Vantrel", 0, 0, 0, 0, 0);
    if (result != 0) {
        return Fail("Install_Exit returned " + std::to_string(result));
    }
    return true;
}

// Waits until the client area stays the same for a while: everything has come to rest.
bool Settles() {
    constexpr DWORD kStillMs = 400;
    Image before;
    Image after;
    std::string error;
    return WaitFor([&] {
               bool captured = CaptureClientArea(MainWindow(), &before, &error);
               Sleep(kStillMs);
               return captured && CaptureClientArea(MainWindow(), &after, &error) &&
                      before.pixels == after.pixels;
           }) ||
           Fail("the picture did not come to rest");
}

// A file that another process writes: there, and not empty.
bool FileAppears(const char* path) {
    std::wstring name = Wide(path);
    return WaitFor([&] {
               WIN32_FILE_ATTRIBUTE_DATA data = {};
               return GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data) &&
                      (data.nFileSizeLow != 0 || data.nFileSizeHigh != 0);
           }) ||
           Fail(std::string("no ") + path);
}

bool Compare(const char* expectedPng, const char* actualBmp) {
    Image actual;
    Image screen;
    std::string error;
    if (!CaptureClientArea(MainWindow(), &actual, &error) ||
        !WriteBmp(actual, Wide(actualBmp), &error) ||
        !ReadPng(Wide(expectedPng), &screen, &error)) {
        return Fail(error);
    }
    if (!ImagesAgree(ClientAreaOf(screen, actual.height), actual, &error)) {
        return Fail(std::string(actualBmp) + " against " + expectedPng + ": " + error);
    }
    return true;
}

bool DialogTemplateKept(const char* path) {
    std::string error;
    return CheckDialogTemplate(Wide(path), &error) || Fail(error);
}

bool MainWindowAppears() {
    return WaitFor([] { return MainWindow() != nullptr; }) || Fail("no main window");
}

struct Command {
    const char* name;
    int arguments;
    bool (*run)(char** args);
};

const Command kCommands[] = {
    {"start", 1, [](char** a) { return Start(a[0], &program); }},
    {"window", 0, [](char**) { return MainWindowAppears(); }},
    {"wait", 1, [](char** a) { return Sleep(std::strtoul(a[0], nullptr, 10)), true; }},
    {"key", 1, [](char** a) { return PressKey(a[0]); }},
    {"ctrl", 1, [](char** a) { return PressCtrl(a[0]); }},
    {"click", 0, [](char**) { return ClickClient(); }},
    {"softkey", 1, [](char** a) { return ChooseSoftKey(std::atoi(a[0])); }},
    {"menuitem", 1, [](char** a) { return ChooseMenuItem(std::atoi(a[0])); }},
    {"about-open", 0, [](char**) { return AboutOpens(); }},
    {"about-close", 0, [](char**) { return AboutCloses(); }},
    {"about-gone", 1, [](char** a) { return AboutGoesWithin(a[0]); }},
    {"settle", 0, [](char**) { return Settles(); }},
    {"compare", 2, [](char** a) { return Compare(a[0], a[1]); }},
    {"second-copy", 1, [](char** a) { return SecondCopyEnds(a[0]); }},
    {"exit", 1, [](char** a) { return ExitsWith(a[0]); }},
    {"install", 1, [](char** a) { return Install(a[0]); }},
    {"file", 1, [](char** a) { return FileAppears(a[0]); }},
    {"dialog-template", 1, [](char** a) { return DialogTemplateKept(a[0]); }},
};

// Runs the step at args[0] with its arguments; *used is how many of args it took.
bool Step(char** args, int remaining, int* used) {
    for (const Command& command : kCommands) {
        if (std::strcmp(args[0], command.name) == 0) {
            *used = 1 + command.arguments;
            return remaining >= *used ? command.run(args + 1)
                                      : Fail(std::string(args[0]) + ": missing argument");
        }
    }
    return Fail(std::string("unknown step ") + args[0]);
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1, used = 0; i < argc; i += used) {
        if (!Step(argv + i, argc - i, &used)) {
            if (program.hProcess != nullptr) {
                TerminateProcess(program.hProcess, 99);
            }
            return 1;
        }
    }
    return 0;
}
