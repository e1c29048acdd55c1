/*
 * Checks in what order messages leave the queue, and what happens when there are none. Posted
 * messages come first, then a pending quit, then WM_PAINT for a window that still needs painting.
 * A wait calls the idle handler and looks again, so a handler can play the part of input that
 * arrives later. The handler's calls are logged in a list that outlives each test and is cleared
 * in SetUp.
 */
#include "WindowTestSupport.h"

#include "machine/Clock.h"

using wintest::messagesTo;
using wintest::received;

namespace {

class MessageQueueTest : public wintest::WindowTest {
  protected:
    static std::vector<std::pair<coredll::IdleReason, DWORD>>& idleCalls() {
        static std::vector<std::pair<coredll::IdleReason, DWORD>> calls;
        return calls;
    }
    // Posts a message on the third wait, as input arriving later would.
    static void postOnThirdWait(coredll::IdleReason reason, DWORD milliseconds) {
        idleCalls().emplace_back(reason, milliseconds);
        // The call is logged before the count is tested, so the first two waits bring nothing and
        // the third posts. From the fourth on, calls are only logged.
        if (idleCalls().size() == 3) {
            PostMessageW(nullptr, WM_COMMAND, 7, 0);
        }
    }
    void SetUp() override {
        WindowTest::SetUp();
        idleCalls().clear();
    }
};

TEST_F(MessageQueueTest, PostedMessagesComeInOrderThenQuitThenPaint) {
    HWND window = create(u"Main");
    ASSERT_TRUE(PostMessageW(window, WM_KEYDOWN, VK_LEFT, 0));
    // Posted between the two keys but expected after both: a quit is held back until no posted
    // message is left.
    PostQuitMessage(5);
    ASSERT_TRUE(PostMessageW(window, WM_KEYDOWN, VK_RIGHT, 0));

    std::vector<std::pair<UINT, WPARAM>> retrieved;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        retrieved.emplace_back(message.message, message.wParam);
        // Without the dispatch the window would stay invalid, WM_PAINT would come back on each
        // pass and the loop would not end.
        if (message.message == WM_PAINT) {
            DispatchMessageW(&message); // validates through DefWindowProcW
        }
    }
    EXPECT_EQ(retrieved,
              (std::vector<std::pair<UINT, WPARAM>>{
                  {WM_KEYDOWN, VK_LEFT}, {WM_KEYDOWN, VK_RIGHT}, {WM_QUIT, 5}, {WM_PAINT, 0}}));
}

TEST_F(MessageQueueTest, PaintRepeatsUntilTheWindowIsPaintedAndNoRemoveKeepsMessages) {
    HWND window = create(u"Main");
    // Returning true marks WM_PAINT as handled, which keeps DefWindowProcW from validating the
    // window.
    wintest::behaviour() = [](HWND, UINT message, WPARAM, LPARAM) { return message == WM_PAINT; };
    MSG message;
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(message.message, static_cast<UINT>(WM_PAINT));
        DispatchMessageW(&message); // handled without BeginPaint: still invalid
    }
    PAINTSTRUCT paint;
    // BeginPaint is what validates the window, so no further WM_PAINT is found below.
    ASSERT_NE(BeginPaint(window, &paint), nullptr);
    EXPECT_EQ(paint.rcPaint.bottom, 268);
    EXPECT_TRUE(EndPaint(window, &paint));
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));

    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
    // The same WM_CLOSE is found a second time, now through a filter on window and message, and is
    // removed.
    ASSERT_TRUE(PeekMessageW(&message, window, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, GetMessageWaitsThroughTheIdleHandlerAndEndsOnQuit) {
    coredll::setIdleHandler(postOnThirdWait);
    MSG message;
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_COMMAND));
    ASSERT_EQ(idleCalls().size(), 3u);
    EXPECT_EQ(idleCalls()[0].first, coredll::IdleReason::WaitMessage);

    PostQuitMessage(0);
    // FALSE is the result for WM_QUIT alone, yet the message is still filled in.
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), FALSE);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));

    // Sleep goes through the same handler and passes its milliseconds. This is the fourth call, so
    // nothing is posted.
    Sleep(15);
    ASSERT_EQ(idleCalls().size(), 4u);
    EXPECT_EQ(idleCalls()[3], std::make_pair(coredll::IdleReason::Sleep, DWORD{15}));
}

TEST_F(MessageQueueTest, WithoutIdleHandlerWaitingFailsAndSleepMovesTheVirtualClock) {
    MSG message;
    // The queue is empty and no handler could bring a message, so the call gives -1 instead of
    // waiting for ever.
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), -1);
    EXPECT_EQ(GetMessageW(nullptr, nullptr, 0, 0), -1);

    machine::setClockMode(machine::ClockMode::Virtual);
    machine::resetClock();
    Sleep(40);
    LARGE_INTEGER frequency, counter;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    ASSERT_TRUE(QueryPerformanceCounter(&counter));
    EXPECT_EQ(frequency.QuadPart, 1000000);
    // 40 ms at 1,000,000 ticks a second are 40,000 ticks, counted from the reset.
    EXPECT_EQ(counter.QuadPart, 40000);
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
    EXPECT_FALSE(QueryPerformanceFrequency(nullptr));
}

TEST_F(MessageQueueTest, TranslateMessagePostsCharactersForCharacterKeys) {
    HWND window = create(u"Main");
    MSG key{};
    key.hwnd = window;
    key.message = WM_KEYDOWN;
    // Q without Shift gives a small 'q' and Return gives '\r'. The arrow key has no character, yet
    // TranslateMessage still returns TRUE for it.
    for (WPARAM virtualKey : {WPARAM{'Q'}, WPARAM{VK_RETURN}, WPARAM{VK_LEFT}}) {
        key.wParam = virtualKey;
        EXPECT_TRUE(TranslateMessage(&key));
    }
    std::vector<WPARAM> characters;
    MSG message;
    // The filter also keeps out the new window's WM_PAINT, which would repeat without end because
    // nothing here paints.
    while (PeekMessageW(&message, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE)) {
        characters.push_back(message.wParam);
    }
    EXPECT_EQ(characters, (std::vector<WPARAM>{'q', '\r'}));
    key.message = WM_COMMAND;
    EXPECT_FALSE(TranslateMessage(&key));
}

// DestroyWindow flushes what was posted to the window; the thread's own messages stay.
TEST_F(MessageQueueTest, MessagesForAWindowDestroyedWhileQueuedAreDropped) {
    HWND window = create(u"Main");
    HWND other = create(u"Other");
    PostMessageW(window, WM_KEYDOWN, VK_LEFT, 0);
    PostMessageW(nullptr, WM_COMMAND, 3, 0);
    PostMessageW(window, WM_KEYDOWN, VK_RIGHT, 0);
    PostMessageW(other, WM_KEYDOWN, VK_UP, 0);
    DestroyWindow(window);
    std::vector<std::pair<HWND, WPARAM>> left;
    MSG message;
    // The range from WM_KEYDOWN to WM_COMMAND covers all that was posted and leaves out WM_PAINT,
    // which the unpainted second window would supply for ever.
    while (PeekMessageW(&message, nullptr, WM_KEYDOWN, WM_COMMAND, PM_REMOVE)) {
        left.emplace_back(message.hwnd, message.wParam);
    }
    EXPECT_EQ(left, (std::vector<std::pair<HWND, WPARAM>>{{nullptr, 3}, {other, VK_UP}}));
}

// Peeking without PM_REMOVE leaves the quit message for the next look.
TEST_F(MessageQueueTest, NoRemoveLeavesTheQuitMessage) {
    PostQuitMessage(3);
    MSG message;
    for (UINT flags : {PM_NOREMOVE, PM_NOREMOVE, PM_REMOVE}) {
        ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, flags));
        EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
        EXPECT_EQ(message.wParam, 3u);
    }
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
}

} // namespace
