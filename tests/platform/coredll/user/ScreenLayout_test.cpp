/*
 * Turns the display and follows the effects: the screen's sides, window sizes, the registry's
 * angle and the notifications. The size message is sent during the call, while the setting change
 * waits in the queue until drain collects it.
 */
#include "WindowTestSupport.h"

using wintest::received;

namespace {

using ScreenLayoutTest = wintest::WindowTest;

TEST_F(ScreenLayoutTest, RotationSwapsTheScreenResizesWindowsAndNotifiesThem) {
    HWND main = create(u"Vantrel");
    // Explicit position and size, unlike the default placement of the main window, so rotation
    // must leave it at 50 by 50.
    HWND fixed = CreateWindowExW(0, u"TESTCLASS", u"Fixed", WS_VISIBLE, 10, 40, 50, 50, nullptr,
                                 nullptr, nullptr, nullptr);
    received().clear();
    coredll::rotateDisplay(90);
    EXPECT_EQ(coredll::displayRotation(), 90);
    EXPECT_EQ(machine::screen().width, 320);
    EXPECT_EQ(machine::screen().height, 240);
    ASSERT_EQ(received().size(), 1u); // WM_SIZE, sent at once
    EXPECT_EQ(received()[0].window, main);
    EXPECT_EQ(received()[0].message, static_cast<UINT>(WM_SIZE));
    RECT client;
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, 320);
    // The screen is now 240 high and 52 rows stay outside the client area, as before (320 - 268),
    // so 240 - 52 = 188.
    EXPECT_EQ(client.bottom, 188);

    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\GDI\\Rotation", 0, 0, &key),
              ERROR_SUCCESS);
    DWORD angle = 0, size = 4;
    RegQueryValueExW(key, u"Angle", nullptr, nullptr, reinterpret_cast<LPBYTE>(&angle), &size);
    RegCloseKey(key);
    EXPECT_EQ(angle, 90u);

    std::vector<HWND> notified;
    for (const MSG& message : drain()) {
        if (message.message == WM_SETTINGCHANGE && message.wParam == 0x3002) {
            notified.push_back(message.hwnd);
        }
    }
    // Two windows exist, and the one that kept its size counts as well.
    EXPECT_EQ(notified.size(), 2u);

    coredll::rotateDisplay(270); // same orientation: the sides stay
    EXPECT_EQ(machine::screen().width, 320);
    coredll::rotateDisplay(45); // not a quarter turn: ignored
    EXPECT_EQ(coredll::displayRotation(), 270);
    // A full turn backwards comes to angle 0, which is upright again.
    coredll::rotateDisplay(-360);
    EXPECT_EQ(coredll::displayRotation(), 0);
    EXPECT_EQ(machine::screen().width, 240);
    RECT fixedClient;
    GetClientRect(fixed, &fixedClient);
    EXPECT_EQ(fixedClient.right, 50);
}

} // namespace
