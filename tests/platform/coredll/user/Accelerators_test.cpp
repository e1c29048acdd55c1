/*
 * Covers accelerator tables in two layers. Plain tests parse the raw bytes and match single
 * messages against the result, without a window. The window test installs the same table as a
 * resource, presses keys on the device and passes the queued messages to TranslateAcceleratorW,
 * which must deliver WM_COMMAND to the window.
 */
#include "WindowTestSupport.h"

#include "coredll/user/Accelerators.h"
#include "tests/support/ResourceImage.h"

namespace {

// The program's table: Ctrl+A gives 40002, Ctrl+Q 40000 (the last entry carries the end mark).
std::vector<std::uint8_t> programTable() {
    // An entry is four 16-bit words, 8 bytes in all: flags, key, command and one unused word.
    restest::Bytes table;
    table.word(FVIRTKEY | FCONTROL | FNOINVERT).word('A').word(40002).word(0);
    table.word(0x80 | FVIRTKEY | FCONTROL | FNOINVERT).word('Q').word(40000).word(0);
    return table.data;
}

TEST(AcceleratorTableTest, ParsingStopsAtTheEndMarkOrTheLastWholeEntry) {
    std::vector<std::uint8_t> data = programTable();
    // Shaped like a valid entry for 'Z', so a parser that ran past the end mark would return three
    // entries.
    data.insert(data.end(), {1, 0, 'Z', 0, 1, 0, 0, 0}); // after the end mark: not part of it
    std::vector<coredll::Accelerator> table =
        coredll::parseAcceleratorTable(data.data(), data.size());
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1].key, 'Q');
    EXPECT_EQ(table[1].command, 40000);
    // The 0x80 end mark is not part of the parsed flags.
    EXPECT_EQ(table[1].flags, FVIRTKEY | FCONTROL | FNOINVERT);

    // 13 bytes hold one whole entry and 5 bytes of the next, which is dropped; 7 bytes hold none.
    EXPECT_EQ(coredll::parseAcceleratorTable(data.data(), 13).size(), 1u);
    EXPECT_TRUE(coredll::parseAcceleratorTable(data.data(), 7).empty());
    EXPECT_TRUE(coredll::parseAcceleratorTable(nullptr, 16).empty());
}

TEST(AcceleratorTableTest, MatchesVirtualKeysWithExactlyTheControlState) {
    std::vector<std::uint8_t> data = programTable();
    std::vector<coredll::Accelerator> table =
        coredll::parseAcceleratorTable(data.data(), data.size());
    struct Case {
        UINT message;
        WPARAM key;
        bool control;
        // 0 when nothing matches.
        WORD command;
    };
    // Just one thing differs from a match in each failing case: the control state, the message or
    // the key.
    const Case cases[] = {
        {WM_KEYDOWN, 'Q', true, 40000}, {WM_KEYDOWN, 'A', true, 40002},
        {WM_KEYDOWN, 'Q', false, 0},    {WM_KEYUP, 'Q', true, 0},
        {WM_CHAR, 'Q', true, 0},        {WM_KEYDOWN, VK_LEFT, true, 0},
    };
    for (const Case& c : cases) {
        MSG message{};
        message.message = c.message;
        message.wParam = c.key;
        EXPECT_EQ(coredll::matchAccelerator(table, message, c.control), c.command)
            << c.message << " " << c.key << " " << c.control;
    }
}

class TranslateAcceleratorTest : public wintest::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        resources.add(9, 2, programTable()).install();
    }
    restest::ResourceImage resources;
};

TEST_F(TranslateAcceleratorTest, AControlChordFromTheDeviceBecomesACommand) {
    HWND window = create(u"Main");
    HACCEL accelerators = LoadAcceleratorsW(nullptr, MAKEINTRESOURCE(2));
    ASSERT_NE(accelerators, nullptr);
    EXPECT_EQ(LoadAcceleratorsW(nullptr, MAKEINTRESOURCE(3)), nullptr);

    coredll::pressKey('Q', 0x10, true);
    coredll::pressKey('Q', 0x10, false);
    // Drops the messages from creating the window, so that the count below covers the translation
    // alone.
    wintest::received().clear();
    std::vector<int> translated;
    MSG message;
    // Takes key messages only. Nothing is dispatched in this loop, so the WM_COMMAND found
    // afterwards must have been delivered by TranslateAcceleratorW itself.
    while (PeekMessageW(&message, nullptr, WM_KEYDOWN, WM_KEYUP, PM_REMOVE)) {
        translated.push_back(TranslateAcceleratorW(message.hwnd, accelerators, &message));
    }
    // Key down and up with control, then without.
    EXPECT_EQ(translated, (std::vector<int>{1, 0, 0, 0}));
    ASSERT_EQ(wintest::received().size(), 1u);
    EXPECT_EQ(wintest::received()[0].message, static_cast<UINT>(WM_COMMAND));
    // The 1 in the high word marks a command that came from an accelerator.
    EXPECT_EQ(wintest::received()[0].wParam, MAKEWPARAM(40000, 1));

    message.message = WM_KEYDOWN;
    message.wParam = 'Q';
    EXPECT_EQ(TranslateAcceleratorW(nullptr, accelerators, &message), 0);
    EXPECT_EQ(TranslateAcceleratorW(window, reinterpret_cast<HACCEL>(0x99), &message), 0);
    EXPECT_EQ(TranslateAcceleratorW(window, accelerators, nullptr), 0);
}

} // namespace
