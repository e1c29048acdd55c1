// The stretching blit against a pixel-by-pixel statement of what it must do, on seeded random
// sources, destinations, rectangles and keys: every destination pixel takes the source pixel
// under its centre unless that pixel's colour lies in the key's range, and nothing outside the
// destination rectangle changes. Covers the shortcuts the blit takes (repeated rows, runs of one
// source column, colour fills that are one repeated byte) without naming them.
#include "tests/support/DirectDrawTesting.h"

#include <cstring>
#include <random>

using namespace ddraw_testing;

namespace {

class StretchBlit : public DirectDrawTest {};

TEST_F(StretchBlit, MatchesThePixelRuleOnRandomBlits) {
    Random random(20261222);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const int sourceWidth = 1 + static_cast<int>(random() % 40);
        const int sourceHeight = 1 + static_cast<int>(random() % 40);
        const int targetWidth = 1 + static_cast<int>(random() % 120);
        const int targetHeight = 1 + static_cast<int>(random() % 120);
        const bool useKey = random() % 4 != 0;
        std::uint32_t low = random() % 3 == 0 ? 0 : random() & kColorBits;
        std::uint32_t high = random() % 2 == 0 ? low : (low + random() % 5000) & kColorBits;
        if (random() % 10 == 0) {
            std::swap(low, high); // an empty range leaves nothing out
        }
        const Image source = randomSource(random, sourceWidth, sourceHeight, low);
        Image before{
            targetWidth, targetHeight,
            std::vector<std::uint32_t>(static_cast<std::size_t>(targetWidth) * targetHeight)};
        for (std::uint32_t& pixel : before.pixels) {
            pixel = random();
        }
        const RECT from = randomRect(random, sourceWidth, sourceHeight);
        const RECT to = randomRect(random, targetWidth, targetHeight);

        IDirectDrawSurface* sprite = offscreen(sourceWidth, sourceHeight);
        IDirectDrawSurface* target = offscreen(targetWidth, targetHeight);
        writePixels(sprite, source);
        writePixels(target, before);
        // The top byte of the key is noise as well.
        DDCOLORKEY key = {low | (random() << 24), high | (random() << 24)};
        ASSERT_EQ(sprite->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
        RECT destination = to;
        RECT sourceRect = from;
        ASSERT_EQ(
            target->Blt(&destination, sprite, &sourceRect, useKey ? DDBLT_KEYSRC : 0, nullptr),
            DD_OK);

        Image expected = before;
        stretchByRule(expected, to, source, from, useKey, low, high);
        ASSERT_EQ(pixelsOf(target), expected.pixels);
        for (IDirectDrawSurface* surface : {sprite, target}) {
            surface->Release();
        }
        surfaces.resize(surfaces.size() - 2);
    }
}

TEST_F(StretchBlit, ColorFillsWriteExactlyTheirRectangle) {
    Random random(7);
    const std::uint32_t colors[] = {0, 0xFFFFFFFF, 0x7F7F7F7F, 0x00FF0000, 0x12345678};
    for (int round = 0; round < 100; ++round) {
        const int width = 1 + static_cast<int>(random() % 60);
        const int height = 1 + static_cast<int>(random() % 60);
        IDirectDrawSurface* target = offscreen(width, height);
        Image before{width, height,
                     std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
        for (std::uint32_t& pixel : before.pixels) {
            pixel = random();
        }
        writePixels(target, before);
        // Whole-surface fills as well as inner rectangles.
        RECT area =
            random() % 3 == 0 ? RECT{0, 0, width, height} : randomRect(random, width, height);
        if (random() % 4 == 0) {
            area = {0, area.top, width, area.bottom};
        }
        const std::uint32_t color = colors[random() % 5];
        DDBLTFX fx = fillWith(color);
        ASSERT_EQ(target->Blt(&area, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
        Image expected = before;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                expected.pixels[static_cast<std::size_t>(y) * width + x] = color;
            }
        }
        ASSERT_EQ(pixelsOf(target), expected.pixels) << "round " << round;
        target->Release();
        surfaces.pop_back();
    }
}

} // namespace
