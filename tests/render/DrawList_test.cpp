/*
 * Checks the list of source and destination rectangles that a frame is drawn from, first as a
 * plain container and then through blit. blit fills the back buffer with black and then copies the
 * entries in list order from the sprite surface, shifted by the two offsets. The blit tests
 * compare the traced calls as well as the resulting pixels.
 */
#include "render/DrawList.h"

#include "tests/render/RectPrinting.h"
#include "tests/support/DirectDrawTesting.h"

#include <limits>

using namespace ddraw_testing;

namespace {

TEST(DrawList, KeepsEntriesInTheOrderAddedAndStopsAtItsCapacity) {
    DrawList list;
    list.add(RECT{1, 2, 3, 4}, RECT{5, 6, 7, 8});
    list.clear();
    list.add(RECT{0, 0, 1, 1}, RECT{10, 10, 11, 11});
    list.add(RECT{0, 0, 2, 2}, RECT{20, 20, 22, 22});
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.entry(0).destination, (RECT{10, 10, 11, 11}));
    EXPECT_EQ(list.entry(1).source, (RECT{0, 0, 2, 2}));

    // Starts at 2, so an entry's source.left equals its index. The last five adds find the list
    // full and are dropped.
    for (int i = list.size(); i < DrawList::kCapacity + 5; ++i) {
        list.add(RECT{i, 0, 0, 0}, RECT{0, 0, 0, 0});
    }
    EXPECT_EQ(list.size(), DrawList::kCapacity);
    EXPECT_EQ(list.entry(DrawList::kCapacity - 1).source.left, DrawList::kCapacity - 1)
        << "the entries that fitted stay as they were";
}

class DrawListBlit : public DirectDrawTest {};

TEST_F(DrawListBlit, WithNoEntriesOnlyFillsBlack) {
    IDirectDrawSurface* sprites = offscreen(8, 8);
    IDirectDrawSurface* back = offscreen(6, 6);
    DDBLTFX fx = fillWith(0xFFFFFF);
    // White beforehand, so the black pixels found later must come from blit itself.
    back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    testing_support::TraceCapture trace(testing_support::TraceCapture::Times::kKept);
    const std::vector<std::string>& lines = trace.lines();

    DrawList list;
    list.blit(sprites, back, 3, 4);
    ASSERT_EQ(lines.size(), 1u);
    // A null destination means the whole surface, and 1024 is DDBLT_COLORFILL.
    EXPECT_NE(lines[0].find(R"("dst":null,"source":null,"src":null,"flags":1024})"),
              std::string::npos);
    for (std::uint32_t pixel : pixelsOf(back)) {
        ASSERT_EQ(pixel, 0u);
    }
    list.blit(sprites, nullptr, 0, 0); // no back buffer: nothing at all
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(DrawListBlit, MovesEveryDestinationByTheOffsetsAndKeysOutBlack) {
    IDirectDrawSurface* sprites = offscreen(4, 4);
    DDBLTFX fx = fillWith(0xFF0000);
    RECT dot = {1, 1, 3, 3};
    sprites->Blt(&dot, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    DDCOLORKEY black = {0, 0};
    sprites->SetColorKey(DDCKEY_SRCBLT, &black);
    IDirectDrawSurface* back = offscreen(8, 8);
    testing_support::TraceCapture trace(testing_support::TraceCapture::Times::kKept);
    const std::vector<std::string>& lines = trace.lines();

    DrawList list;
    list.add(RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4});
    // Adding the offset 2 to this left edge would overflow an int. The sum stops at 2147483647
    // instead, and the inverted rectangle that results draws nothing.
    list.add(RECT{0, 0, 4, 4}, RECT{std::numeric_limits<int>::max() - 1, 0, 0, 0});
    list.blit(sprites, back, 2, 3);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find(R"("dst":[2,3,6,7],)"), std::string::npos) << lines[1];
    // 32768 is DDBLT_KEYSRC. Left-out pixels look the same as the black fill, so this flag is what
    // shows the keying.
    EXPECT_NE(lines[1].find(R"(,"src":[0,0,4,4],"flags":32768})"), std::string::npos);
    EXPECT_NE(lines[2].find(R"("dst":[2147483647,3,2,3],)"), std::string::npos) << lines[2];

    const std::vector<std::uint32_t> pixels = pixelsOf(back);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The dot at 1 to 2 in both directions moves by (2, 3), to columns 3 to 4 and rows 4
            // to 5.
            const bool inDot = x >= 3 && x < 5 && y >= 4 && y < 6;
            EXPECT_EQ(pixels[y * 8 + x], inDot ? 0xFF0000u : 0u) << x << "," << y;
        }
    }
}

} // namespace
