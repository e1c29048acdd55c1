// The compiled resource script as the program finds it at run time.
#include "resources/resource.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

std::vector<std::uint8_t> resourceBytes(LPCWSTR name, LPCWSTR type) {
    HRSRC found = FindResourceW(nullptr, name, type);
    if (found == nullptr) {
        return {};
    }
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, found)));
    return std::vector<std::uint8_t>(data, data + SizeofResource(nullptr, found));
}

std::vector<std::uint16_t> words(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint16_t> out(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return out;
}

TEST(ResourceScript, MenuBarResourceIsSixteenWords) {
    const std::vector<std::uint8_t> bytes = resourceBytes(MAKEINTRESOURCE(102), RT_RCDATA);
    ASSERT_EQ(bytes.size(), 32u);
    const std::vector<std::uint16_t> expected = {102,    2,      0xFFFE, 40000, 4,  16,  103, 0,
                                                 0xFFFF, 0xFFFE, 40001,  4,     24, 104, 0,   0};
    EXPECT_EQ(words(bytes), expected);
}

TEST(ResourceScript, AboutDialogTemplateHeader) {
    const std::vector<std::uint8_t> bytes = resourceBytes(MAKEINTRESOURCE(105), RT_DIALOG);
    ASSERT_GE(bytes.size(), 18u);
    const std::vector<std::uint16_t> w = words(bytes);
    EXPECT_EQ(w[0] | (w[1] << 16), 0x80C00048u) << "WS_POPUP, WS_CAPTION, DS_SETFONT, DS_FIXEDSYS";
    EXPECT_EQ(w[2] | (w[3] << 16), 0x80000000u) << "WS_EX_CAPTIONOKBTN";
    EXPECT_EQ(w[4], 3) << "controls";
    EXPECT_EQ(std::vector<std::uint16_t>(w.begin() + 5, w.begin() + 9),
              (std::vector<std::uint16_t>{0, 0, 156, 129}));
    EXPECT_EQ(w[9], 0) << "no menu";
    EXPECT_EQ(w[10], 0) << "standard dialog class";
    const std::u16string caption = u"About Vantrel";
    const std::u16string font = u"MS Sans Serif";
    std::size_t at = 11;
    EXPECT_EQ(std::u16string(w.begin() + at, w.begin() + at + caption.size()), caption);
    at += caption.size() + 1;
    EXPECT_EQ(w[at], 8) << "point size";
    EXPECT_EQ(std::u16string(w.begin() + at + 1, w.begin() + at + 1 + font.size()), font);
}

TEST(ResourceScript, HoldsEveryResourceTheProgramAsksFor) {
    struct Case {
        LPCWSTR name;
        LPCWSTR type;
    };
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
    EXPECT_EQ(words(resourceBytes(u"hi_res_aware", u"ceux")), std::vector<std::uint16_t>{1});
    const std::vector<std::uint8_t> accelerators =
        resourceBytes(MAKEINTRESOURCE(2), RT_ACCELERATOR);
    EXPECT_EQ(words(accelerators),
              (std::vector<std::uint16_t>{0x0B, 0x41, 40002, 0, 0x8B, 0x51, 40000, 0}));
}

} // namespace
