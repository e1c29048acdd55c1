/*
 * Builds small resource images in memory, installs them and loads strings and icons back through
 * the API. The string tests cover block lookup, truncation, missing entries and a malformed block.
 */
#include "WindowTestSupport.h"

#include "tests/support/ResourceImage.h"

namespace {

class UserResourcesTest : public wintest::WindowTest {
  protected:
    restest::ResourceImage resources;
};

TEST_F(UserResourcesTest, StringsComeFromBlocksOfSixteenAndAreCutToTheBuffer) {
    // Block 1 holds strings 0-15, block 7 strings 96-111.
    resources.add(6, 1, restest::stringBlock({{1, u"Vantrel"}, {2, u"VANTREL"}}))
        .add(6, 7, restest::stringBlock({{7, u"OK"}, {8, u"HELP"}}))
        .install();
    WCHAR buffer[100];
    EXPECT_EQ(LoadStringW(nullptr, 1, buffer, 100), 7);
    EXPECT_EQ(std::u16string(buffer), u"Vantrel");
    // 104 / 16 = 6, and blocks count from 1, so this is block 7; 104 % 16 = 8 picks slot 8.
    EXPECT_EQ(LoadStringW(nullptr, 104, buffer, 100), 4);
    EXPECT_EQ(std::u16string(buffer), u"HELP");
    // Four units hold three characters and the terminator, which the returned length leaves out.
    EXPECT_EQ(LoadStringW(nullptr, 2, buffer, 4), 3);
    EXPECT_EQ(std::u16string(buffer), u"VAN");
    // 3 is an empty slot of a present block, 16 belongs to the absent block 2, and 0xFFFFF gives
    // block 0x10000, which no longer fits 16 bits.
    for (UINT missing : {3u, 16u, 0xFFFFFu}) {
        buffer[0] = u'x';
        EXPECT_EQ(LoadStringW(nullptr, missing, buffer, 100), 0) << missing;
        EXPECT_EQ(buffer[0], 0);
    }
    EXPECT_EQ(LoadStringW(nullptr, 1, nullptr, 100), 0);
    EXPECT_EQ(LoadStringW(nullptr, 1, buffer, 0), 0);
}

TEST_F(UserResourcesTest, AStringBlockThatClaimsMoreThanItHoldsGivesNothing) {
    restest::Bytes block;
    block.word(0).word(200).word('A'); // string 1 claims 200 units
    resources.add(6, 1, block.data).install();
    WCHAR buffer[10] = {u'x'};
    EXPECT_EQ(LoadStringW(nullptr, 1, buffer, 10), 0);
    EXPECT_EQ(buffer[0], 0);
    // Reaching string 5 means stepping over string 1, whose claimed length already runs past the
    // end.
    EXPECT_EQ(LoadStringW(nullptr, 5, buffer, 10), 0);
}

TEST_F(UserResourcesTest, IconsAndTheStockBrush) {
    resources.add(14, 101, {0, 0, 1, 0, 0, 0}).install();
    HICON icon = LoadIconW(nullptr, MAKEINTRESOURCE(101));
    EXPECT_NE(icon, nullptr);
    // Loading the same icon again must give the same handle.
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCE(101)), icon);
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCE(102)), nullptr);
    EXPECT_NE(GetStockObject(WHITE_BRUSH), nullptr);
}

} // namespace
