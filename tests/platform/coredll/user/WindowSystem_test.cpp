/*
 * Drives the window system with the emulator's outside controls (keys, taps, activation, close and
 * rotation) and checks what reaches the windows. Input, activation and close are queued, so a test
 * calls drain to retrieve and dispatch them, and only then do their effects, such as destruction,
 * take place. Rotation is different: it resizes windows at once and queues only the notification.
 */
#include "WindowTestSupport.h"

using wintest::received;

namespace {

class WindowSystemTest : public wintest::WindowTest {
  protected:
    // Returns the messages in queue order, each one already dispatched, including those posted
    // while dispatching. Paint requests are left out of the result but must still be dispatched,
    // or the window would stay invalid and the loop would not end.
    std::vector<MSG> drain() {
        std::vector<MSG> messages;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message != WM_PAINT) {
                messages.push_back(message);
            }
            DispatchMessageW(&message);
        }
        return messages;
    }
};

TEST_F(WindowSystemTest, KeysAndTapsAreQueuedForTheMainWindow) {
    HWND main = create(u"Vantrel");
    coredll::pressKey(VK_RETURN, 0x1C);
    // The client area starts at screen row 26, so row 126 becomes client row 100.
    coredll::tapScreen(100, 126);
    coredll::tapScreen(100, 10); // on the taskbar: nobody's
    std::vector<MSG> messages = drain();
    // A down and an up message for the key and for the first tap; the second tap adds none.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(messages[0].hwnd, main);
    EXPECT_EQ(messages[0].wParam, static_cast<WPARAM>(VK_RETURN));
    // The scan code 0x1C sits in bits 16 to 23, above a repeat count of 1.
    EXPECT_EQ(messages[0].lParam, 0x001C0001);
    EXPECT_EQ(messages[1].message, static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(messages[2].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(messages[2].lParam, MAKELPARAM(100, 100)); // client coordinates
    EXPECT_EQ(messages[3].message, static_cast<UINT>(WM_LBUTTONUP));
}

TEST_F(WindowSystemTest, CloseAndActivationArriveThroughTheQueue) {
    HWND main = create(u"Vantrel");
    coredll::setActive(false);
    coredll::setActive(true);
    coredll::closeMainWindow();
    // Clears what creation logged; the three requests above are still waiting in the queue.
    received().clear();
    std::vector<MSG> messages = drain();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, static_cast<UINT>(WM_ACTIVATE));
    EXPECT_EQ(LOWORD(messages[0].wParam), WA_INACTIVE);
    EXPECT_EQ(LOWORD(messages[1].wParam), WA_ACTIVE);
    EXPECT_EQ(messages[2].message, static_cast<UINT>(WM_CLOSE));
    // Dispatching WM_CLOSE inside drain let the default procedure destroy the window.
    EXPECT_TRUE(coredll::mainWindowDestroyed());
    EXPECT_EQ(wintest::messagesTo(main).back(), static_cast<UINT>(WM_DESTROY));
    // Nothing left to deliver to.
    coredll::pressKey(VK_LEFT, 0x4B);
    coredll::closeMainWindow();
    EXPECT_TRUE(drain().empty());
    // With the main window gone there is no title left to show.
    EXPECT_TRUE(coredll::chromeView().title.empty());
}

TEST_F(WindowSystemTest, RotationSwapsTheScreenResizesWindowsAndNotifiesThem) {
    HWND main = create(u"Vantrel");
    HWND fixed = CreateWindowExW(0, u"TESTCLASS", u"Fixed", WS_VISIBLE, 10, 40, 50, 50, nullptr,
                                 nullptr, nullptr, nullptr);
    received().clear();
    coredll::rotateDisplay(90);
    EXPECT_EQ(coredll::displayRotation(), 90);
    EXPECT_EQ(machine::screen().width, 320);
    EXPECT_EQ(machine::screen().height, 240);
    // Only the window with default placement is resized; the one with an explicit size gets no
    // message.
    ASSERT_EQ(received().size(), 1u); // WM_SIZE, sent at once
    EXPECT_EQ(received()[0].window, main);
    EXPECT_EQ(received()[0].message, static_cast<UINT>(WM_SIZE));
    RECT client;
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, 320);
    // Of the 240 rows now available 26 lie above the client area and 26 below it, which leaves
    // 188.
    EXPECT_EQ(client.bottom, 188);

    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\GDI\\Rotation", 0, 0, &key),
              ERROR_SUCCESS);
    DWORD angle = 0, size = 4;
    RegQueryValueExW(key, u"Angle", nullptr, nullptr, reinterpret_cast<LPBYTE>(&angle), &size);
    RegCloseKey(key);
    EXPECT_EQ(angle, 90u);

    std::vector<HWND> notified;
    // The setting change is posted, so it is missing from the log above and appears only once the
    // queue is drained.
    for (const MSG& message : drain()) {
        if (message.message == WM_SETTINGCHANGE && message.wParam == 0x3002) {
            notified.push_back(message.hwnd);
        }
    }
    EXPECT_EQ(notified.size(), 2u);

    coredll::rotateDisplay(270); // same orientation: the sides stay
    // 90 and 270 degrees both lay the screen on its side, so the width stays 320.
    EXPECT_EQ(machine::screen().width, 320);
    coredll::rotateDisplay(45); // not a quarter turn: ignored
    EXPECT_EQ(coredll::displayRotation(), 270);
    coredll::rotateDisplay(-360);
    // -360 is a whole number of turns, so the stored angle becomes 0 rather than the negative
    // value.
    EXPECT_EQ(coredll::displayRotation(), 0);
    EXPECT_EQ(machine::screen().width, 240);
    RECT fixedClient;
    GetClientRect(fixed, &fixedClient);
    EXPECT_EQ(fixedClient.right, 50);
}

} // namespace
