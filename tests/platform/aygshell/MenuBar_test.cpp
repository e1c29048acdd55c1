/*
 * Checks how SHCreateMenuBar turns a bar resource, a menu and a string block into two soft keys,
 * and how presses, taps and menu choices come back as WM_COMMAND messages. The resources are
 * written word by word, so a test can change one byte or cut the end off and expect a different
 * outcome. The fixture supplies a main window and clears planned faults; a test installs its image
 * before it creates the bar, then reads labels and popup through chromeView and drains the queued
 * commands.
 */
#include "tests/platform/coredll/user/WindowTestSupport.h"

#include "machine/Faults.h"
#include "tests/support/ResourceImage.h"

#include <aygshell.h>

namespace {

// Menu-bar resource 102 and menu 102 as the program's resource script has them.
std::vector<std::uint8_t> menuBarResource() {
    // After a four-byte header each button takes seven words: the second is its command, the third
    // its state, the fifth its label's string number and the last its popup's index, 0xFFFF for
    // none. The first button starts at byte 4, so its state is at byte 8; the second starts at
    // byte 18, so its popup index is at byte 30. Tests patch both offsets, so a change of layout
    // must move them too.
    restest::Bytes data;
    data.word(102).word(2);
    data.word(0xFFFE).word(40000).word(4).word(16).word(103).word(0).word(0xFFFF);
    data.word(0xFFFE).word(40001).word(4).word(24).word(104).word(0).word(0);
    return data.data;
}

std::vector<std::uint8_t> helpMenu() {
    restest::Bytes data;
    data.word(0).word(0);
    // 0x10 marks a popup and 0x80 the last entry of its level. A popup has no command word, so its
    // text follows the flags directly.
    data.word(0x10 | 0x80).string(u"Help");
    data.word(0x80).word(40002).string(u"About");
    return data.data;
}

class MenuBarTest : public wintest::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        machine::clearFaults();
        main = create(u"Vantrel");
    }
    void TearDown() override {
        machine::clearFaults();
        WindowTest::TearDown();
    }
    void install(const std::vector<std::uint8_t>& bar, const std::vector<std::uint8_t>& menu) {
        // String block 7 covers numbers (7 - 1) * 16 = 96 to 111, so slots 7 and 8 are strings 103
        // and 104, the labels the two buttons name.
        resources.add(10, 102, bar)
            .add(4, 102, menu)
            .add(6, 7, restest::stringBlock({{7, u"OK"}, {8, u"HELP"}}))
            .install();
    }
    SHMENUBARINFO info() {
        SHMENUBARINFO info{};
        // The device's record is nine four-byte fields, 36 bytes. With wider host pointers sizeof
        // gives more, and the call must refuse that size.
        info.cbSize = 36;
        info.hwndParent = main;
        info.nToolBarId = 102;
        return info;
    }
    std::vector<WPARAM> commands() {
        std::vector<WPARAM> sent;
        MSG message;
        // PM_REMOVE empties the queue of commands, so a call reports just those since the previous
        // one; other messages stay queued.
        while (PeekMessageW(&message, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
            sent.push_back(message.wParam);
        }
        return sent;
    }
    restest::ResourceImage resources;
    HWND main = nullptr;
};

TEST_F(MenuBarTest, BuildsTheTwoSoftKeysFromTheResources) {
    install(menuBarResource(), helpMenu());
    SHMENUBARINFO bar = info();
    ASSERT_TRUE(SHCreateMenuBar(&bar));
    ASSERT_NE(bar.hwndMB, nullptr);
    coredll::ChromeView view = coredll::chromeView();
    EXPECT_EQ(view.softKeys[0], u"OK");
    EXPECT_EQ(view.softKeys[1], u"HELP");
    EXPECT_FALSE(view.popupOpen);

    coredll::pressSoftKey(0);
    EXPECT_EQ(commands(), (std::vector<WPARAM>{40000}));

    coredll::pressSoftKey(1); // opens the Help popup, sends nothing itself
    view = coredll::chromeView();
    ASSERT_TRUE(view.popupOpen);
    EXPECT_EQ(view.popupItems, (std::vector<std::u16string>{u"About"}));
    ASSERT_EQ(view.popupItemBounds.size(), 1u);
    EXPECT_TRUE(commands().empty());
    RECT item = view.popupItemBounds[0];
    coredll::tapScreen((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    EXPECT_EQ(commands(), (std::vector<WPARAM>{40002}));
    EXPECT_FALSE(coredll::chromeView().popupOpen);

    coredll::tapScreen(200, 310); // the right half of the bar
    coredll::pressSoftKey(1);     // pressing it again closes it
    EXPECT_FALSE(coredll::chromeView().popupOpen);
    coredll::chooseMenuItem(40002); // straight from the right key's popup
    // 40001 is the right button's own command in the bar resource, which must not pass for an
    // entry of its menu.
    coredll::chooseMenuItem(40001); // not an item
    EXPECT_EQ(commands(), (std::vector<WPARAM>{40002}));

    EXPECT_TRUE(DestroyWindow(bar.hwndMB));
    EXPECT_TRUE(coredll::chromeView().softKeys[0].empty());
}

TEST_F(MenuBarTest, FailsWithoutABarOnBadArgumentsResourcesOrAnInjectedFault) {
    std::vector<std::uint8_t> popupBeyondMenu = menuBarResource();
    popupBeyondMenu[30] = 1; // the right button asks for popup 1 of a menu with one
    std::vector<std::uint8_t> truncatedBar = menuBarResource();
    // Leaves 31 of the 32 bytes, cutting the last popup index in half.
    truncatedBar.pop_back();
    restest::Bytes deepMenu;
    deepMenu.word(0).word(0);
    // Each popup is the last of its level and holds the next, so About ends up 40 levels down.
    for (int depth = 0; depth < 40; ++depth) {
        deepMenu.word(0x10 | 0x80).string(u"x");
    }
    deepMenu.word(0x80).word(40002).string(u"About");
    std::vector<std::uint8_t> unterminatedMenu = helpMenu();
    // Removes the zero unit that ends "About".
    unterminatedMenu.resize(unterminatedMenu.size() - 2);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bar, menu;
        DWORD size;
        bool fault;
    };
    const Case cases[] = {
        {"injected fault", menuBarResource(), helpMenu(), 36, true},
        {"host-sized record", menuBarResource(), helpMenu(), sizeof(SHMENUBARINFO), false},
        {"truncated bar", truncatedBar, helpMenu(), 36, false},
        {"popup beyond the menu", popupBeyondMenu, helpMenu(), 36, false},
        {"nested too deep", menuBarResource(), deepMenu.data, 36, false},
        {"menu without end", menuBarResource(), unterminatedMenu, 36, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restest::ResourceImage image;
        image.add(10, 102, c.bar).add(4, 102, c.menu).install();
        if (c.fault) {
            machine::failCall(machine::FaultableCall::SHCreateMenuBar, 1);
        }
        SHMENUBARINFO bar = info();
        bar.cbSize = c.size;
        // Starting from a non-null handle shows that a failed call clears it rather than leaving
        // it untouched.
        bar.hwndMB = reinterpret_cast<HWND>(0x1);
        EXPECT_FALSE(SHCreateMenuBar(&bar));
        EXPECT_EQ(bar.hwndMB, nullptr);
        EXPECT_TRUE(coredll::chromeView().softKeys[0].empty());
    }
    install(menuBarResource(), helpMenu());
    SHMENUBARINFO noParent = info();
    noParent.hwndParent = nullptr;
    EXPECT_FALSE(SHCreateMenuBar(&noParent));
    EXPECT_FALSE(SHCreateMenuBar(nullptr));
    // Success here shows that neither the planned fault nor the refused calls linger.
    SHMENUBARINFO good = info();
    EXPECT_TRUE(SHCreateMenuBar(&good));
}

TEST_F(MenuBarTest, ADisabledKeyShowsItsLabelButDoesNothing) {
    std::vector<std::uint8_t> bar = menuBarResource();
    bar[8] = 0; // the left button's state: not enabled
    install(bar, helpMenu());
    // The local's name already hides the method in its own initializer, hence this->.
    SHMENUBARINFO info = this->info();
    ASSERT_TRUE(SHCreateMenuBar(&info));
    EXPECT_EQ(coredll::chromeView().softKeys[0], u"OK");
    coredll::pressSoftKey(0);
    EXPECT_TRUE(commands().empty());
}

} // namespace
