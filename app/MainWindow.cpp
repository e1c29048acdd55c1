/*
 * Creates the main window and turns its messages into shell state that the main loop reads between
 * frames. CreateMainWindow looks for a running copy, registers the class and then creates the
 * window. WM_CREATE and WM_SIZE arrive inside CreateWindowExW, so their handlers use the window
 * they are passed and have filled in the menu bar and the rectangles before it returns. Later
 * messages come through the main loop's dispatch on the same thread, so the shared values need no
 * lock.
 */
#include "app/MainWindow.h"

#include "app/AboutBox.h"
#include "app/BoardPlacement.h"
#include "app/InputMapping.h"
#include "app/ShellState.h"
#include "render/Display.h"
#include "resources/resource.h"

#include <aygshell.h>

AimControl* inputAim = nullptr;

namespace {

// Buffer size in characters, including the terminating null; LoadStringW cuts longer strings to
// fit.
constexpr int kNameLength = 100;

void OnCreate(HWND window) {
    SHMENUBARINFO menuBarInfo{};
    menuBarInfo.cbSize = SHMENUBARINFO_DEVICE_SIZE;
    menuBarInfo.hwndParent = window;
    menuBarInfo.dwFlags = 0;
    menuBarInfo.nToolBarId = IDR_MENU_BAR;
    menuBarInfo.hInstRes = appInstance;
    menuBarInfo.nBmpId = 0;
    menuBar = SHCreateMenuBar(&menuBarInfo) ? menuBarInfo.hwndMB : nullptr;
    // Cleared and sized here because OnActivate and OnSettingChange hand this same structure to
    // the shell, which keeps its state in it between calls.
    activateInfo = SHACTIVATEINFO{};
    activateInfo.cbSize = SHACTIVATEINFO_DEVICE_SIZE;
}

// Measures the window the message came with: during creation mainWindow is not set yet, and the
// rectangles must be right when CreateMainWindow returns.
void OnSize(HWND window) {
    // GetClientRect puts the corner at 0, 0, so adding the origin gives screen coordinates. A 240
    // by 268 client at (0, 26) makes screenRect {0, 26, 240, 294} and clientRect {0, 0, 240, 268}.
    GetClientRect(window, &screenRect);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    screenRect.left += origin.x;
    screenRect.right += origin.x;
    screenRect.top += origin.y;
    screenRect.bottom += origin.y;
    clientRect = {0, 0, screenRect.right - screenRect.left, screenRect.bottom - screenRect.top};
}

void OnActivate(HWND window, WPARAM wParam, LPARAM lParam) {
    SHHandleWMActivate(window, wParam, lParam, &activateInfo, 0);
    switch (LOWORD(wParam)) {
    case WA_INACTIVE:
        // While this is false the main loop blocks in GetMessageW, so the game stands still and
        // uses no processor time.
        windowActive = false;
        break;
    case WA_ACTIVE:
    case WA_CLICKACTIVE:
        windowActive = true;
        break;
    default:
        break;
    }
}

void OnSettingChange(HWND window, WPARAM wParam, LPARAM lParam) {
    if (wParam == SETTINGCHANGE_RESET) {
        RestorePrimary();
        rotationAngle = ReadRotationAngle();
        ComputeBoardOffset();
        // The main loop refits the board and the back buffer if the new client area outgrew them.
        displayReset = true;
    }
    SHHandleWMSettingChange(window, wParam, lParam, &activateInfo);
}

LRESULT OnCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case CMD_QUIT:
        // DefWindowProcW answers WM_CLOSE by destroying the window, so quitting from the menu ends
        // through WM_DESTROY like any other close.
        SendMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    case CMD_ABOUT_BOX:
        ShowAboutBox(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

bool CreateMainWindow(HINSTANCE instance, int showCommand) {
    // Must come before CreateWindowExW, since OnCreate reads appInstance for the menu bar's
    // resources.
    appInstance = instance;
    SHInitExtraControls();
    WCHAR title[kNameLength] = {};
    WCHAR className[kNameLength] = {};
    LoadStringW(instance, IDS_TITLE, title, kNameLength);
    LoadStringW(instance, IDS_CLASS_NAME, className, kNameLength);

    // Both class name and title must match for a window to count as a running copy.
    HWND running = FindWindowW(className, title);
    if (running != nullptr) {
        // The lowest bit brings the windows it owns (an open About box) forward too.
        SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<ULONG_PTR>(running) |
                                                   static_cast<ULONG_PTR>(1)));
        return false;
    }
    if (RegisterMainWindowClass(instance, className) == 0) {
        return false;
    }
    mainWindow = CreateWindowExW(0, className, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (mainWindow == nullptr) {
        return false;
    }
    ShowWindow(mainWindow, showCommand);
    UpdateWindow(mainWindow);
    return true;
}

ATOM RegisterMainWindowClass(HINSTANCE instance, LPCWSTR className) {
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCE(IDI_VANTREL));
    windowClass.hCursor = nullptr;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = className;
    return RegisterClassW(&windowClass);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        OnCreate(window);
        return 0;
    case WM_DESTROY:
        DestroyWindow(menuBar);
        // Puts WM_QUIT in the queue, which ends the main loop with exit code 0.
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        OnSize(window);
        return 0;
    case WM_ACTIVATE:
        OnActivate(window, wParam, lParam);
        return 0;
    // Nothing is drawn here, as RunFrame does that, but BeginPaint must still validate the window.
    // Otherwise WM_PAINT would keep coming back, and the main loop, which takes messages before
    // frames, would never reach a frame.
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_SETTINGCHANGE:
        OnSettingChange(window, wParam, lParam);
        return 0;
    case WM_COMMAND:
        return OnCommand(window, message, wParam, lParam);
    case WM_KEYDOWN:
        HandleKeyDown(inputAim, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        HandleTap(inputAim);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
