// The compiled resource script as the program finds it at run time.
#include "coredll/user/DialogTemplate.h"
#include "resources/resource.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The null module stands for the running program itself. A resource that is not found gives an
// empty vector, which the callers' size or content checks then report.
std::vector<std::uint8_t> resourceBytes(LPCWSTR name, LPCWSTR type) {
    HRSRC found = FindResourceW(nullptr, name, type);
    if (found == nullptr) {
        return {};
    }
    // The bytes belong to the loaded program and are not freed here; the vector is a copy.
    // Resource data has no end mark, so the length has to come from SizeofResource.
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, found)));
    return std::vector<std::uint8_t>(data, data + SizeofResource(nullptr, found));
}

// Joins byte pairs with the low byte first, whatever the byte order of the host. A last odd byte
// is dropped, so tests that care about the exact length check the bytes themselves.
std::vector<std::uint16_t> words(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint16_t> out(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return out;
}

TEST(ResourceScript, MenuBarResourceIsSixteenWords) {
    // The menu further down is number 102 as well; the type keeps the two apart.
    const std::vector<std::uint8_t> bytes = resourceBytes(MAKEINTRESOURCE(102), RT_RCDATA);
    ASSERT_EQ(bytes.size(), 32u);
    const std::vector<std::uint16_t> expected = {102,    2,      0xFFFE, 40000, 4,  16,  103, 0,
                                                 0xFFFF, 0xFFFE, 40001,  4,     24, 104, 0,   0};
    EXPECT_EQ(words(bytes), expected);
}

TEST(ResourceScript, AboutDialogTemplateHeader) {
    const std::vector<std::uint8_t> bytes = resourceBytes(MAKEINTRESOURCE(105), RT_DIALOG);
    // The fixed part of a dialog template takes 18 bytes, or nine words: style, extended style,
    // control count, position and size. The menu, class, caption and font follow it with varying
    // lengths.
    ASSERT_GE(bytes.size(), 18u);
    const std::vector<std::uint16_t> w = words(bytes);
    // Double words are put together from two words, the low one first.
    EXPECT_EQ(w[0] | (w[1] << 16), 0x80C00048u) << "WS_POPUP, WS_CAPTION, DS_SETFONT, DS_FIXEDSYS";
    EXPECT_EQ(w[2] | (w[3] << 16), 0x80000000u) << "WS_EX_CAPTIONOKBTN";
    EXPECT_EQ(w[4], 3) << "controls";
    EXPECT_EQ(std::vector<std::uint16_t>(w.begin() + 5, w.begin() + 9),
              (std::vector<std::uint16_t>{0, 0, 156, 129}));
    EXPECT_EQ(w[9], 0) << "no menu";
    EXPECT_EQ(w[10], 0) << "standard dialog class";
    const std::u16string caption = u"About Vantrel";
    const std::u16string font = u"MS Sans Serif";
    // The menu and class take one word each because both are 0, so the caption starts at word 11.
    // Its 13 characters and the closing zero put the point size at word 25 and the font name at
    // word 26.
    std::size_t at = 11;
    EXPECT_EQ(std::u16string(w.begin() + at, w.begin() + at + caption.size()), caption);
    at += caption.size() + 1;
    EXPECT_EQ(w[at], 8) << "point size";
    EXPECT_EQ(std::u16string(w.begin() + at + 1, w.begin() + at + 1 + font.size()), font);
}

// The three static controls exactly as the resource compiler wrote them: rc adds WS_CHILD and
// WS_VISIBLE to every control and WS_GROUP to LTEXT, which an explicit style must not lose.
TEST(ResourceScript, AboutDialogControls) {
    const std::vector<std::uint8_t> bytes = resourceBytes(MAKEINTRESOURCE(105), RT_DIALOG);
    std::optional<coredll::DialogTemplate> dialog =
        coredll::parseDialogTemplate(bytes.data(), bytes.size());
    // Stops the test when the template could not be parsed, since the code below reads through the
    // optional.
    ASSERT_TRUE(dialog);
    struct Control {
        WORD id;
        DWORD style;
        SHORT x, y, width, height;
        std::u16string text;
        WORD textOrdinal;
    };
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // The icon control has no text but the ordinal 101, the number of the icon group checked
    // below. It is also the only one of the three without WS_GROUP, as it is not an LTEXT.
    const Control expected[] = {
        {201, child | SS_ICON | SS_REALSIZEIMAGE, 12, 12, 21, 20, u"", 101},
        {202, child | SS_LEFT | SS_NOPREFIX | WS_GROUP, 12, 36, 70, 8, u"Vantrel Version 1.0", 0},
        {203, child | SS_LEFT | WS_GROUP, 12, 48, 66, 8, u"Clear the board!", 0},
    };
    ASSERT_EQ(dialog->items.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const coredll::DialogItemTemplate& item = dialog->items[i];
        const Control& want = expected[i];
        // Adds the control's id to any failure below, which would otherwise not tell which pass it
        // came from.
        SCOPED_TRACE(want.id);
        EXPECT_EQ(item.id, want.id);
        EXPECT_EQ(item.style, want.style);
        EXPECT_EQ(item.exStyle, 0u);
        EXPECT_EQ(std::vector<SHORT>({item.x, item.y, item.width, item.height}),
                  std::vector<SHORT>({want.x, want.y, want.width, want.height}));
        EXPECT_EQ(item.classOrdinal, 0x0082) << "static";
        EXPECT_EQ(item.text, want.text);
        EXPECT_EQ(item.textOrdinal, want.textOrdinal);
    }
}

// The strings, the Help menu and the icon's images.
TEST(ResourceScript, StringsMenuAndIconImages) {
    const std::pair<UINT, std::u16string> strings[] = {
        {1, u"Vantrel"}, {2, u"VANTREL"}, {103, u"OK"}, {104, u"HELP"}};
    for (const auto& [id, text] : strings) {
        WCHAR buffer[100];
        LoadStringW(nullptr, id, buffer, 100);
        EXPECT_EQ(std::u16string(buffer), text) << id;
    }

    // Version 0, no header extra; popup "Help" (MF_POPUP | MF_END) holding "About" (MF_END).
    std::vector<std::uint16_t> menu = {0, 0, 0x90, 'H', 'e', 'l', 'p', 0, 0x80, 40002};
    // Only the command item has an id word, 40002, between its flags and its text; a popup goes
    // straight from flags to text. Each text ends with a zero word.
    for (char16_t c : std::u16string(u"About")) {
        menu.push_back(c);
    }
    menu.push_back(0);
    EXPECT_EQ(words(resourceBytes(MAKEINTRESOURCE(102), RT_MENU)), menu);

    // Group icon: reserved 0, type 1, eight entries of 14 bytes: square 64, 48, 32 and 16 pixels,
    // each at 8 and at 24 bits per pixel.
    const std::vector<std::uint8_t> group = resourceBytes(MAKEINTRESOURCE(101), RT_GROUP_ICON);
    // A header of three words and then the entries, 6 + 8 * 14 = 118 bytes. The third header word
    // is the count.
    ASSERT_EQ(group.size(), 6u + 8u * 14u);
    EXPECT_EQ(words(group).at(2), 8);
    std::vector<std::pair<int, int>> images;
    for (std::size_t entry = 0; entry < 8; ++entry) {
        const std::uint8_t* at = group.data() + 6 + 14 * entry;
        EXPECT_EQ(at[0], at[1]) << "square";
        // Bytes 0 and 1 of an entry are width and height; bytes 6 and 7 hold the bits per pixel,
        // low byte first.
        images.push_back({at[0], at[6] | (at[7] << 8)});
    }
    // Sorted by size and then depth, so the order of the images in the icon does not matter.
    std::sort(images.begin(), images.end());
    EXPECT_EQ(images,
              (std::vector<std::pair<int, int>>{
                  {16, 8}, {16, 24}, {32, 8}, {32, 24}, {48, 8}, {48, 24}, {64, 8}, {64, 24}}));
}

TEST(ResourceScript, HoldsEveryResourceTheProgramAsksFor) {
    struct Case {
        LPCWSTR name;
        LPCWSTR type;
    };
    // Strings are stored in blocks of 16, and a block's number is id / 16 + 1. Strings 1 and 2 are
    // therefore in block 1, and 103 and 104 in block 7.
    const Case cases[] = {
        {MAKEINTRESOURCE(101), RT_GROUP_ICON},
        {MAKEINTRESOURCE(102), RT_MENU},
        {MAKEINTRESOURCE(2), RT_ACCELERATOR},
        {MAKEINTRESOURCE(129), RT_BITMAP},
        {MAKEINTRESOURCE(1), RT_STRING},
        {MAKEINTRESOURCE(7), RT_STRING},
        {u"HI_RES_AWARE", u"CEUX"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(FindResourceW(nullptr, c.name, c.type), nullptr);
    }
    // Asks in lower case for what the table above names in upper case, because resource names are
    // matched without regard to case.
    EXPECT_EQ(words(resourceBytes(u"hi_res_aware", u"ceux")), std::vector<std::uint16_t>{1});
    const std::vector<std::uint8_t> accelerators =
        resourceBytes(MAKEINTRESOURCE(2), RT_ACCELERATOR);
    // Each entry is four words: flags, key, command and padding. The bit 0x80 in the flags marks
    // the last entry, so 0x8B is 0x0B with that mark. Command 40002 is the id of the About item in
    // the menu.
    EXPECT_EQ(words(accelerators),
              (std::vector<std::uint16_t>{0x0B, 0x41, 40002, 0, 0x8B, 0x51, 40000, 0}));
}

} // namespace
