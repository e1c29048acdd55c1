#include "app/MainWindow.h"

#include "app/ShellState.h"
#include "coredll/WindowManager.h"
#include "coredll/WindowSystem.h"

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

} // namespace
