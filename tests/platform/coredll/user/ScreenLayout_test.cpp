/*
 * Drives the display through rotations and DPI changes and checks what the windows and bars
 * become. One test rotates a screen holding two windows and follows the effects in three places:
 * messages sent at once, messages left in the queue, and the registry. The other walks a table of
 * screen sizes, sets each in turn and compares the bars, soft key, menu items, done button and
 * main window with the expected pixels.
 */
#include "WindowTestSupport.h"

using wintest::received;

namespace {

using ScreenLayoutTest = wintest::WindowTest;

TEST_F(ScreenLayoutTest, RotationSwapsTheScreenResizesWindowsAndNotifiesThem) {
    HWND main = create(u"Vantrel");
    HWND fixed = CreateWindowExW(0, u"TESTCLASS", u"Fixed", WS_VISIBLE, 10, 40, 50, 50, nullptr,
                                 nullptr, nullptr, nullptr);
    // Drops the creation messages, so the count below covers the rotation alone.
    received().clear();
    coredll::rotateDisplay(90);
    EXPECT_EQ(coredll::displayRotation(), 90);
    EXPECT_EQ(machine::screen().width, 320);
    EXPECT_EQ(machine::screen().height, 240);
    // The window with an explicit 50 by 50 size gets no WM_SIZE, and the setting change is still
    // queued, so it is not in the log yet.
    ASSERT_EQ(received().size(), 1u); // WM_SIZE, sent at once
    EXPECT_EQ(received()[0].window, main);
    EXPECT_EQ(received()[0].message, static_cast<UINT>(WM_SIZE));
    RECT client;
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, 320);
    // The new height less a 26-pixel bar at top and bottom: 240 - 52 = 188.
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
    // Unlike WM_SIZE, this notice also goes to the window that kept its size.
    EXPECT_EQ(notified.size(), 2u);

    coredll::rotateDisplay(270); // same orientation: the sides stay
    EXPECT_EQ(machine::screen().width, 320);
    coredll::rotateDisplay(45); // not a quarter turn: ignored
    EXPECT_EQ(coredll::displayRotation(), 270);
    coredll::rotateDisplay(-360);
    // A full turn counts as no rotation, so -360 becomes 0, and coming from 270 the sides swap
    // again.
    EXPECT_EQ(coredll::displayRotation(), 0);
    EXPECT_EQ(machine::screen().width, 240);
    RECT fixedClient;
    GetClientRect(fixed, &fixedClient);
    EXPECT_EQ(fixedClient.right, 50);
}

// A high-resolution handheld's bars, soft keys, menu items and done button are their 96-DPI sizes
// times dpi / 96, rounded to the nearest pixel; the work area and the main window are what is left.
TEST_F(ScreenLayoutTest, TheChromeScalesWithTheScreensDpi) {
    struct Case {
        int width, height, dpi;
        int bar, popupItem, doneButton;
    };
    const Case cases[] = {
        {240, 320, 96, 26, 24, 32},
        {480, 640, 192, 52, 48, 64},
        {1081, 2401, 252, 68, 63, 84}, // 2.625 times: 68.25 rounds down, 31.5 up
        {240, 320, 120, 33, 30, 40},   // 32.5 rounds up
    };
    for (const Case& c : cases) {
        coredll::setScreenSize(c.width, c.height, c.dpi);
        EXPECT_EQ(coredll::taskbarHeight(), c.bar) << c.dpi;
        EXPECT_EQ(coredll::menuBarHeight(), c.bar) << c.dpi;
        RECT area = coredll::workArea();
        EXPECT_EQ(area.top, c.bar) << c.dpi;
        EXPECT_EQ(area.bottom, c.height - c.bar) << c.dpi;
        RECT right = coredll::softKeyBounds(1);
        EXPECT_EQ(right.top, c.height - c.bar) << c.dpi;
        // An odd width rounds down: 1081 / 2 is 540.
        EXPECT_EQ(right.left, c.width / 2) << c.dpi;
        std::vector<RECT> items = coredll::popupItemBounds(1, 2);
        ASSERT_EQ(items.size(), 2u);
        // Items stack upwards from the menu bar: at 192 DPI two of 48 pixels start at 640 - 52 -
        // 96 = 492.
        EXPECT_EQ(items[0].top, c.height - c.bar - 2 * c.popupItem) << c.dpi;
        EXPECT_EQ(items[1].bottom, c.height - c.bar) << c.dpi;
        RECT done = coredll::doneButtonBounds();
        EXPECT_EQ(done.left, c.width - c.doneButton) << c.dpi;
        EXPECT_EQ(done.bottom, c.bar) << c.dpi;
        HWND main = create(u"Vantrel");
        RECT client;
        GetClientRect(main, &client);
        EXPECT_EQ(client.bottom, c.height - 2 * c.bar) << c.dpi;
        DestroyWindow(main);
    }
    coredll::setScreenSize(240, 320);
}

} // namespace
