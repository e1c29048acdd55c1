/*
 * Checks windows from class registration to destruction by the messages they receive, the order of
 * those messages and the state that can be queried afterwards. Windows made by create() log
 * through the fixture's recording procedure, so several tests empty that log after setting up and
 * then compare what one call adds. A second fixture installs hooks that play another process, to
 * check how searches and foreground requests reach it and which windows are announced.
 */
#include "WindowTestSupport.h"

#include "machine/ForeignWindows.h"

#include <string>

using wintest::messagesTo;
using wintest::received;

namespace {

class WindowManagerTest : public wintest::WindowTest {};

TEST_F(WindowManagerTest, CreationSendsCreateSizeThenActivationAndFillsTheWorkArea) {
    HWND window = create(u"Main");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(messagesTo(window), (std::vector<UINT>{WM_CREATE, WM_SIZE, WM_ACTIVATE}));
    // The 268 rows are 320 less a 26-pixel bar at each end, and WM_SIZE carries them in the high
    // word of lParam.
    EXPECT_EQ(received()[1].lParam, MAKELPARAM(240, 268));
    EXPECT_EQ(LOWORD(received()[2].wParam), WA_ACTIVE);

    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 240);
    EXPECT_EQ(client.bottom, 268);
    POINT origin{0, 0};
    ASSERT_TRUE(ClientToScreen(window, &origin));
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 26);
    std::int32_t ltrb[4];
    ASSERT_TRUE(machine::clientAreaOnScreen(window, ltrb));
    // Right and bottom are exclusive: 26 + 268 = 294.
    EXPECT_EQ(std::vector<std::int32_t>(ltrb, ltrb + 4),
              (std::vector<std::int32_t>{0, 26, 240, 294}));
}

TEST_F(WindowManagerTest, CreateReturningMinusOneDestroysTheWindow) {
    WNDCLASSW refusing{};
    refusing.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        received().push_back({window, message, wParam, lParam});
        return message == WM_CREATE ? -1 : 0;
    };
    refusing.lpszClassName = u"REFUSING";
    ASSERT_NE(RegisterClassW(&refusing), 0);
    HWND window = CreateWindowExW(0, u"REFUSING", u"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    EXPECT_EQ(window, nullptr);
    // WM_CREATE and WM_DESTROY alone: a refused window gets no size or activation message.
    ASSERT_EQ(received().size(), 2u);
    EXPECT_EQ(received()[1].message, static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(FindWindowW(u"REFUSING", nullptr), nullptr);
}

TEST_F(WindowManagerTest, RegisteringAndCreatingRejectBadArguments) {
    WNDCLASSW duplicate{};
    // A valid procedure leaves the clash with the fixture's TESTCLASS as the sole ground for
    // refusal.
    duplicate.lpfnWndProc = wintest::recordingProc;
    duplicate.lpszClassName = u"testclass"; // names ignore case
    EXPECT_EQ(RegisterClassW(&duplicate), 0);
    WNDCLASSW noProc{};
    noProc.lpszClassName = u"OTHER";
    EXPECT_EQ(RegisterClassW(&noProc), 0);
    EXPECT_EQ(RegisterClassW(nullptr), 0);

    EXPECT_EQ(
        CreateWindowExW(0, u"NOSUCHCLASS", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    HWND forged = reinterpret_cast<HWND>(0x1234);
    // A child needs a live parent; a handle that was never given out makes creation fail.
    EXPECT_EQ(create(u"child", WS_CHILD, forged), nullptr);
}

// A null class or title matches anything. Class names compare without case, titles exactly, and a
// child is not found even when both fit.
TEST_F(WindowManagerTest, FindWindowMatchesClassAndTitleOfLiveTopLevelWindows) {
    HWND main = create(u"Vantrel");
    create(u"Child", WS_CHILD | WS_VISIBLE, main);
    EXPECT_EQ(FindWindowW(u"TESTCLASS", u"Vantrel"), main);
    EXPECT_EQ(FindWindowW(u"testclass", nullptr), main);
    EXPECT_EQ(FindWindowW(nullptr, u"Vantrel"), main);
    EXPECT_EQ(FindWindowW(u"TESTCLASS", u"vantrel"), nullptr);
    EXPECT_EQ(FindWindowW(u"TESTCLASS", u"Child"), nullptr);
    EXPECT_EQ(FindWindowW(u"OTHER", u"Vantrel"), nullptr);
    DestroyWindow(main);
    EXPECT_EQ(FindWindowW(u"TESTCLASS", u"Vantrel"), nullptr);
}

TEST_F(WindowManagerTest, DestroyTakesOwnedWindowsFirstAndIgnoresStaleHandles) {
    HWND main = create(u"Main");
    // create() passes main in the same argument for both windows; WS_CHILD is what makes the next
    // one a child rather than an owned window.
    HWND owned = create(u"Owned", WS_VISIBLE, main);
    HWND child = create(u"Child", WS_CHILD, main);
    received().clear();

    EXPECT_TRUE(DestroyWindow(main));
    std::vector<HWND> destroyed;
    for (const wintest::Received& entry : received()) {
        if (entry.message == WM_DESTROY) {
            destroyed.push_back(entry.window);
        }
    }
    // The owner goes last, so its dependants can still reach it from their own WM_DESTROY.
    EXPECT_EQ(destroyed, (std::vector<HWND>{owned, child, main}));
    EXPECT_TRUE(coredll::mainWindowDestroyed());

    received().clear();
    EXPECT_FALSE(DestroyWindow(main));
    EXPECT_FALSE(DestroyWindow(nullptr));
    EXPECT_EQ(SendMessageW(main, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(PostMessageW(main, WM_CLOSE, 0, 0));
    RECT rect;
    EXPECT_FALSE(GetClientRect(main, &rect));
    EXPECT_TRUE(received().empty());

    // A new window never reuses a destroyed one's handle.
    HWND next = create(u"Next");
    EXPECT_NE(next, main);
    EXPECT_NE(next, owned);
}

// Hiding or destroying the active window deactivates it (before its WM_DESTROY) and activates its
// owner, else the topmost other visible window.
TEST_F(WindowManagerTest, HidingOrDestroyingTheActiveWindowDeactivatesIt) {
    HWND main = create(u"Main");
    HWND other = create(u"Other");
    HWND owned = create(u"Owned", WS_VISIBLE, main);
    // Reduces the log to window and state pairs and empties it, so each call reports only what
    // happened since the last. WM_DESTROY is 2, which differs from WA_INACTIVE (0) and WA_ACTIVE
    // (1), so both kinds fit one field.
    const auto activations = [] {
        std::vector<std::pair<HWND, UINT>> seen;
        for (const wintest::Received& entry : received()) {
            if (entry.message == WM_ACTIVATE || entry.message == WM_DESTROY) {
                seen.emplace_back(entry.window,
                                  entry.message == WM_DESTROY ? WM_DESTROY : LOWORD(entry.wParam));
            }
        }
        received().clear();
        return seen;
    };
    activations();
    using Seen = std::vector<std::pair<HWND, UINT>>;
    EXPECT_TRUE(DestroyWindow(owned));
    // The owner wins over the other window, though that one was created later.
    EXPECT_EQ(activations(), (Seen{{owned, WA_INACTIVE}, {main, WA_ACTIVE}, {owned, WM_DESTROY}}));
    ShowWindow(main, SW_HIDE);
    EXPECT_EQ(activations(), (Seen{{main, WA_INACTIVE}, {other, WA_ACTIVE}}));
    ShowWindow(main, SW_HIDE); // no longer active: nothing
    EXPECT_EQ(activations(), Seen{});
    EXPECT_TRUE(DestroyWindow(other));
    // The main window is still hidden, so nothing is left to activate.
    EXPECT_EQ(activations(), (Seen{{other, WA_INACTIVE}, {other, WM_DESTROY}}));
}

TEST_F(WindowManagerTest, CloseDestroysThroughDefaultProcedureEvenWhenReentered) {
    HWND main = create(u"Main");
    HWND owned = create(u"Owned", WS_VISIBLE, main);
    // The owned window closes its owner while it is itself being destroyed, and the owner asks
    // for its own destruction again from WM_DESTROY.
    wintest::behaviour() = [&](HWND window, UINT message, WPARAM, LPARAM) {
        // The owner is already being destroyed here, so this second WM_CLOSE must not begin
        // another destruction.
        if (window == owned && message == WM_DESTROY) {
            SendMessageW(main, WM_CLOSE, 0, 0);
        }
        if (window == main && message == WM_DESTROY) {
            EXPECT_FALSE(DestroyWindow(main));
            PostQuitMessage(3);
        }
        // False passes the message on to DefWindowProcW, which turns the outer WM_CLOSE into
        // DestroyWindow.
        return false;
    };
    SendMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(FindWindowW(u"TESTCLASS", nullptr), nullptr);
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 3u);
}

TEST_F(WindowManagerTest, ForegroundWithLowBitBringsOwnedWindowsForward) {
    HWND first = create(u"First");
    HWND box = create(u"Box", WS_VISIBLE, first);
    HWND second = create(u"Second");
    ASSERT_EQ(coredll::zOrder().front(), second);

    // Bit 0 is a flag, not part of the handle's value: when set, it asks for the owned windows to
    // come along.
    HWND withOwned = reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(first) | 1);
    ASSERT_TRUE(SetForegroundWindow(withOwned));
    EXPECT_EQ(coredll::zOrder(), (std::vector<HWND>{box, first, second}));

    ASSERT_TRUE(SetForegroundWindow(second));
    ASSERT_TRUE(SetForegroundWindow(first));
    // Without the flag the window moves alone: from box, first, second the two calls give second,
    // box, first and then first, second, box.
    EXPECT_EQ(coredll::zOrder(), (std::vector<HWND>{first, second, box}));
    EXPECT_FALSE(SetForegroundWindow(reinterpret_cast<HWND>(0x4444)));
}

TEST_F(WindowManagerTest, ShowAndUpdatePaintOnceUntilValidated) {
    HWND window = create(u"Main", 0);
    // ShowWindow returns whether the window was visible before: created with style 0 it was not,
    // while the hide below returns TRUE.
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    received().clear();
    ASSERT_TRUE(UpdateWindow(window));
    ASSERT_TRUE(UpdateWindow(window));
    // UpdateWindow sends WM_PAINT directly while something needs painting. The default handling
    // validates the window, so the second call succeeds with nothing to send.
    EXPECT_EQ(messagesTo(window), (std::vector<UINT>{WM_PAINT}));
    EXPECT_TRUE(ShowWindow(window, SW_HIDE));
    EXPECT_FALSE(UpdateWindow(reinterpret_cast<HWND>(0x4444)));
}

} // namespace

namespace {

// Stands in for another process that runs a window of class "TESTCLASS" titled "Elsewhere".
int forwardRequests = 0;
// Class and title last announced, joined by a slash; it outlives a test, so SetUp clears it.
std::u16string lastPublished;

class ForeignWindowTest : public wintest::WindowTest {
  protected:
    void SetUp() override {
        wintest::WindowTest::SetUp();
        forwardRequests = 0;
        lastPublished.clear();
        machine::ForeignWindowHooks hooks;
        hooks.publish = [](const std::u16string& className, const std::u16string& title) {
            lastPublished = className + u"/" + title;
        };
        hooks.find = [](const std::u16string& className, const std::u16string& title) {
            return className == u"TESTCLASS" && title == u"Elsewhere";
        };
        hooks.bringForward = [](const std::u16string&, const std::u16string&) {
            ++forwardRequests;
        };
        machine::setForeignWindowHooks(hooks);
    }
    // The hooks are set outside the fixture object and would outlast it; an empty set removes them
    // for later tests.
    void TearDown() override { machine::setForeignWindowHooks({}); }
};

TEST_F(ForeignWindowTest, FindWindowFallsBackToOtherProcessesForClassAndTitle) {
    HWND local = create(u"Here");
    EXPECT_EQ(FindWindowW(u"TESTCLASS", u"Here"), local);
    HWND foreign = FindWindowW(u"TESTCLASS", u"Elsewhere");
    ASSERT_NE(foreign, nullptr);
    EXPECT_NE(foreign, local);
    // Before this process registers the class, as a second copy at start-up.
    EXPECT_EQ(FindWindowW(u"UNREGISTERED", u"Elsewhere"), nullptr);
    EXPECT_EQ(FindWindowW(u"TESTCLASS", nullptr), local) << "no foreign search without a title";
    EXPECT_EQ(FindWindowW(nullptr, u"Elsewhere"), nullptr);

    // The flag works on a foreign handle too: the request goes to the hook, and the local z-order
    // stays as it was.
    HWND withOwned = reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(foreign) | 1);
    EXPECT_TRUE(SetForegroundWindow(withOwned));
    EXPECT_EQ(forwardRequests, 1);
    EXPECT_EQ(coredll::zOrder().front(), local) << "nothing of this process moved";
}

TEST_F(ForeignWindowTest, TopLevelWindowsArePublishedChildrenAreNot) {
    HWND main = create(u"Vantrel");
    EXPECT_EQ(lastPublished, u"TESTCLASS/Vantrel");
    // Emptied so that a call of the publish hook for the child would show.
    lastPublished.clear();
    create(u"Child", WS_CHILD | WS_VISIBLE, main);
    EXPECT_EQ(lastPublished, u"");
}

} // namespace
