/*
 * Feeds key presses, taps, activation changes and a close request in from the device side and
 * checks which messages the main window gets from its queue. Draining the queue also delivers
 * them, which is what lets the close request destroy the window.
 */
#include "WindowTestSupport.h"

using wintest::received;

namespace {

using DeviceInputTest = wintest::WindowTest;

TEST_F(DeviceInputTest, KeysAndTapsAreQueuedForTheMainWindow) {
    HWND main = create(u"Vantrel");
    coredll::pressKey(VK_RETURN, 0x1C);
    coredll::tapScreen(100, 126);
    coredll::tapScreen(100, 10); // on the taskbar: nobody's
    std::vector<MSG> messages = drain();
    // Two for the key and two for the first tap; the tap on the taskbar adds none.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(messages[0].hwnd, main);
    EXPECT_EQ(messages[0].wParam, static_cast<WPARAM>(VK_RETURN));
    // Repeat count 1 in the low word and scan code 0x1C in bits 16 to 23.
    EXPECT_EQ(messages[0].lParam, 0x001C0001);
    EXPECT_EQ(messages[1].message, static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(messages[2].message, static_cast<UINT>(WM_LBUTTONDOWN));
    // The client area begins 26 pixels down, so screen y 126 becomes 100.
    EXPECT_EQ(messages[2].lParam, MAKELPARAM(100, 100)); // client coordinates
    EXPECT_EQ(messages[3].message, static_cast<UINT>(WM_LBUTTONUP));
}

TEST_F(DeviceInputTest, CloseAndActivationArriveThroughTheQueue) {
    HWND main = create(u"Vantrel");
    coredll::setActive(false);
    coredll::setActive(true);
    coredll::closeMainWindow();
    received().clear();
    std::vector<MSG> messages = drain();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, static_cast<UINT>(WM_ACTIVATE));
    EXPECT_EQ(LOWORD(messages[0].wParam), WA_INACTIVE);
    EXPECT_EQ(LOWORD(messages[1].wParam), WA_ACTIVE);
    EXPECT_EQ(messages[2].message, static_cast<UINT>(WM_CLOSE));
    EXPECT_TRUE(coredll::mainWindowDestroyed());
    EXPECT_EQ(wintest::messagesTo(main).back(), static_cast<UINT>(WM_DESTROY));
    // Nothing left to deliver to.
    coredll::pressKey(VK_LEFT, 0x4B);
    coredll::closeMainWindow();
    EXPECT_TRUE(drain().empty());
    EXPECT_TRUE(coredll::chromeView().title.empty());
}

} // namespace
