/*
 * Checks the parser for binary dialog templates against a complete sample, each shorter cut of it,
 * and templates built word by word. The parser returns an empty optional when it refuses the data,
 * so a damaged template never yields a partly filled dialog.
 */
#include "coredll/user/DialogTemplate.h"

#include "tests/support/DialogResources.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogTemplateTest, ReadsHeaderFontAndAlignedItems) {
    std::vector<std::uint8_t> data = restest::aboutTemplate();
    std::optional<coredll::DialogTemplate> dialog =
        coredll::parseDialogTemplate(data.data(), data.size());
    ASSERT_TRUE(dialog);
    // Bit 0x40 is DS_SETFONT, which announces the point size and font name checked below.
    EXPECT_EQ(dialog->style, 0x80C00048u);
    EXPECT_EQ(dialog->exStyle, WS_EX_CAPTIONOKBTN);
    EXPECT_EQ(dialog->width, 156);
    EXPECT_EQ(dialog->height, 129);
    EXPECT_EQ(dialog->caption, u"About Vantrel");
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_EQ(dialog->font, u"MS Sans Serif");
    ASSERT_EQ(dialog->items.size(), 3u);
    const coredll::DialogItemTemplate& icon = dialog->items[0];
    EXPECT_EQ(icon.id, 201);
    EXPECT_EQ(icon.classOrdinal, 0x0082);
    // An item's text is either an ordinal or a string. This one refers to resource 101, so its
    // string stays empty.
    EXPECT_EQ(icon.textOrdinal, 101);
    EXPECT_TRUE(icon.text.empty());
    const coredll::DialogItemTemplate& version = dialog->items[1];
    EXPECT_EQ(version.text, u"Vantrel Version 1.0");
    EXPECT_EQ(version.x, 12);
    EXPECT_EQ(version.y, 36);
    EXPECT_EQ(version.width, 70);
    EXPECT_EQ(dialog->items[2].text, u"Pop them all");
}

TEST(DialogTemplateTest, EveryTruncationIsRefused) {
    std::vector<std::uint8_t> data = restest::aboutTemplate();
    // Stops one short of the full size, since only the complete template may be accepted.
    for (std::size_t size = 0; size < data.size(); ++size) {
        // Copied so that a read past the shorter size would show under the address sanitizer.
        std::vector<std::uint8_t> cut(data.begin(), data.begin() + size);
        EXPECT_FALSE(coredll::parseDialogTemplate(cut.data(), cut.size())) << size;
    }
}

TEST(DialogTemplateTest, RefusesExtendedTemplatesAndCountsBeyondTheData) {
    restest::Bytes extended;
    // The words 1 and 0xFFFF mark an extended template. They stand where a plain one has its
    // style, so the parser has to look for them first.
    extended.word(1).word(0xFFFF).dword(0).dword(0).dword(0).word(0);
    extended.word(0).word(0).word(10).word(10).word(0).word(0).word(0);
    EXPECT_FALSE(coredll::parseDialogTemplate(extended.data.data(), extended.data.size()));

    std::vector<std::uint8_t> data = restest::aboutTemplate();
    // The count is a 16-bit word behind two 4-byte style fields. Overwriting it asks for far more
    // items than the three that are there.
    data[8] = 0xFF; // item count 0xFF03
    data[9] = 0xFF;
    EXPECT_FALSE(coredll::parseDialogTemplate(data.data(), data.size()));

    // Creation data of an item is skipped, and must fit.
    restest::Bytes withData;
    withData.dword(0).dword(0).word(1).word(0).word(0).word(10).word(10);
    // The style is 0, without DS_SETFONT, so the first item follows directly, on a 4-byte
    // boundary.
    withData.word(0).word(0).word(0); // no menu, class or caption; no font
    withData.align4().dword(WS_CHILD).dword(0).word(0).word(0).word(5).word(5).word(7);
    // The 4 is the length of the creation data that follows. With the last byte cut off, the data
    // no longer fits and the template is refused.
    withData.ordinal(0x0080).string(u"Go").word(4).dword(0xDEADBEEF);
    std::optional<coredll::DialogTemplate> dialog =
        coredll::parseDialogTemplate(withData.data.data(), withData.data.size());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->items.at(0).text, u"Go");
    EXPECT_FALSE(coredll::parseDialogTemplate(withData.data.data(), withData.data.size() - 1));
}

} // namespace
