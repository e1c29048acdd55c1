#include "app/MainWindow.h"

#include "app/ShellState.h"
#include "coredll/registry/Registry.h"
#include "coredll/user/Reset.h"
#include "coredll/user/ScreenLayout.h"
#include "coredll/user/WindowManager.h"

#include <aygshell.h>

#include <gtest/gtest.h>

namespace {

LRESULT CALLBACK OtherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(MainWindow, IsMeasuredWhenCreatedAndASecondCopyBringsTheFirstForward) {
    coredll::resetWindowSystem();
    coredll::setScreenSize(240, 320);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    ASSERT_TRUE(CreateMainWindow(instance, SW_SHOW));
    HWND first = mainWindow;
    EXPECT_EQ(appInstance, instance);
    EXPECT_NE(menuBar, nullptr);
    EXPECT_EQ(clientRect.right, 240);
    EXPECT_EQ(clientRect.bottom, 268);
    EXPECT_EQ(screenRect.top, 26);
    EXPECT_EQ(screenRect.bottom, 294);

    // Another program's window comes in front.
    WNDCLASSW other{};
    other.lpfnWndProc = OtherProc;
    other.hInstance = instance;
    other.lpszClassName = TEXT("OTHER");
    ASSERT_NE(RegisterClassW(&other), 0);
    HWND front =
        CreateWindowExW(0, TEXT("OTHER"), TEXT("Other"), WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    ASSERT_EQ(coredll::zOrder().front(), front);

    EXPECT_FALSE(CreateMainWindow(instance, SW_SHOW));
    EXPECT_EQ(mainWindow, first);
    EXPECT_EQ(coredll::zOrder().front(), first);
    EXPECT_EQ(FindWindowW(TEXT("VANTREL"), TEXT("Vantrel")), first);
    coredll::resetWindowSystem();
}

// The window procedure's rows that no script reaches: activation states beyond the two the shell
// sends, setting changes other than the display reset, a resize without a rotation notice, and
// commands that are not the program's.
TEST(MainWindow, EachMessageTouchesOnlyWhatItOwns) {
    coredll::resetWindowSystem();
    coredll::setScreenSize(240, 320);
    ASSERT_TRUE(CreateMainWindow(GetModuleHandleW(nullptr), SW_SHOW));
    HWND window = mainWindow;

    struct Activation {
        WPARAM wParam;
        bool before, after;
    };
    const Activation activations[] = {
        {MAKEWPARAM(WA_INACTIVE, 0), true, false}, {MAKEWPARAM(WA_INACTIVE, 1), true, false},
        {MAKEWPARAM(WA_ACTIVE, 0), false, true},   {MAKEWPARAM(WA_CLICKACTIVE, 1), false, true},
        {MAKEWPARAM(3, 0), false, false},          {MAKEWPARAM(3, 0), true, true},
    };
    for (const Activation& a : activations) {
        windowActive = a.before;
        EXPECT_EQ(SendMessageW(window, WM_ACTIVATE, a.wParam, 0), 0);
        EXPECT_EQ(windowActive, a.after) << std::hex << a.wParam;
    }
    windowActive = true;

    // A resize alone moves nothing; only the display reset re-reads the angle and the offsets.
    rotationAngle = 0;
    boardOffset = {0, 0};
    coredll::setRegistryValue(HKEY_LOCAL_MACHINE, u"System\\GDI\\Rotation", u"Angle", REG_DWORD,
                              {90, 0, 0, 0});
    coredll::setWindowBounds(window, RECT{0, 26, 320, 214});
    EXPECT_EQ(clientRect.right, 320);
    EXPECT_EQ(clientRect.bottom, 188);
    EXPECT_EQ(boardOffset.x, 0);
    EXPECT_EQ(boardOffset.y, 0);
    for (WPARAM other : {WPARAM{0}, WPARAM{0x3001}, WPARAM{0x13002}}) {
        EXPECT_EQ(SendMessageW(window, WM_SETTINGCHANGE, other, 0), 0);
        EXPECT_EQ(rotationAngle, 0) << std::hex << other;
        EXPECT_EQ(boardOffset.x, 0) << std::hex << other;
    }
    EXPECT_EQ(SendMessageW(window, WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0), 0);
    EXPECT_EQ(rotationAngle, 90);
    EXPECT_EQ(boardOffset.x, 66);
    EXPECT_EQ(boardOffset.y, 0);
    displayReset = false;

    for (WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_UP}, WPARAM{'X'}, WPARAM{0xFFFF}}) {
        EXPECT_EQ(SendMessageW(window, WM_KEYDOWN, key, 0), 0) << key;
    }
    // Only the low word names the command: 40001 and strangers go to the default procedure, which
    // leaves the window alone, while 40000 closes it whatever the high word says.
    for (WPARAM command : {WPARAM{40001}, MAKEWPARAM(40001, 1), WPARAM{12345}}) {
        EXPECT_EQ(SendMessageW(window, WM_COMMAND, command, 0), 0);
        EXPECT_NE(coredll::findWindow(window), nullptr) << command;
    }
    EXPECT_EQ(SendMessageW(window, WM_COMMAND, MAKEWPARAM(40000, 1), 0), 0);
    EXPECT_EQ(coredll::findWindow(window), nullptr);
    MSG quit{};
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 0u);
    rotationAngle = 0;
    boardOffset = {0, 0};
    coredll::resetWindowSystem();
}

} // namespace
