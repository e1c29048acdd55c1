// The stretching blit against a pixel-by-pixel statement of what it must do, on seeded random
// sources, destinations, rectangles and keys: every destination pixel takes the source pixel
// under its centre unless that pixel's colour lies in the key's range, and nothing outside the
// destination rectangle changes. Covers the shortcuts the blit takes (repeated rows, runs of one
// source column, colour fills that are one repeated byte) without naming them.
#include "tests/platform/ddraw/DirectDrawTesting.h"

#include <cstring>
#include <random>

using namespace ddraw_testing;

namespace {

constexpr std::uint32_t kColorBits = 0x00FFFFFF;

// Seeded 32-bit words and shares in [0, 1).
struct Random {
    explicit Random(std::uint32_t seed) : engine(seed) {}
    std::uint32_t operator()() { return static_cast<std::uint32_t>(engine()); }
    float share() { return std::uniform_real_distribution<float>(0, 1)(engine); }
    std::mt19937 engine;
};

struct Image {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

void writePixels(IDirectDrawSurface* surface, const Image& image) {
    DDSURFACEDESC desc = {};
    desc.dwSize = DDSURFACEDESC_DEVICE_SIZE;
    ASSERT_EQ(surface->Lock(nullptr, &desc, 0, nullptr), DD_OK);
    auto* base = static_cast<std::uint8_t*>(desc.lpSurface);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(base + y * desc.lPitch,
                    &image.pixels[static_cast<std::size_t>(y) * image.width],
                    static_cast<std::size_t>(image.width) * 4);
    surface->Unlock(nullptr);
}

// Sprites as the blit meets them: transparent surroundings, opaque cores, whole opaque rows,
// and colours just beside the key's range; the top byte is noise the key must ignore.
Image randomSource(Random& random, int width, int height, std::uint32_t keyLow) {
    Image image{width, height,
                std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    const float transparentShare = random.share();
    for (int y = 0; y < height; ++y) {
        const bool opaqueRow = random() % 3 == 0;
        for (int x = 0; x < width; ++x) {
            std::uint32_t color = random() & kColorBits;
            const float roll = random.share();
            if (!opaqueRow && roll < transparentShare)
                color = keyLow;
            else if (roll < 0.05f)
                color = (keyLow + 1) & kColorBits;
            image.pixels[static_cast<std::size_t>(y) * width + x] = color | (random() << 24);
        }
    }
    return image;
}

RECT randomRect(Random& random, int width, int height) {
    const int left = static_cast<int>(random() % static_cast<std::uint32_t>(width));
    const int top = static_cast<int>(random() % static_cast<std::uint32_t>(height));
    return {left, top, left + 1 + static_cast<int>(random() % (width - left)),
            top + 1 + static_cast<int>(random() % (height - top))};
}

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
        if (random() % 10 == 0)
            std::swap(low, high); // an empty range leaves nothing out
        const Image source = randomSource(random, sourceWidth, sourceHeight, low);
        Image before{
            targetWidth, targetHeight,
            std::vector<std::uint32_t>(static_cast<std::size_t>(targetWidth) * targetHeight)};
        for (std::uint32_t& pixel : before.pixels)
            pixel = random();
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
        const std::int64_t dw = to.right - to.left, dh = to.bottom - to.top;
        const std::int64_t sw = from.right - from.left, sh = from.bottom - from.top;
        for (int y = to.top; y < to.bottom; ++y) {
            for (int x = to.left; x < to.right; ++x) {
                const int sx =
                    from.left + static_cast<int>(((2 * (x - to.left) + 1) * sw) / (2 * dw));
                const int sy =
                    from.top + static_cast<int>(((2 * (y - to.top) + 1) * sh) / (2 * dh));
                const std::uint32_t pixel = source.at(sx, sy);
                const std::uint32_t color = pixel & kColorBits;
                if (!useKey || color < low || color > high)
                    expected.pixels[static_cast<std::size_t>(y) * targetWidth + x] = pixel;
            }
        }
        ASSERT_EQ(pixelsOf(target), expected.pixels);
        for (IDirectDrawSurface* surface : {sprite, target})
            surface->Release();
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
        for (std::uint32_t& pixel : before.pixels)
            pixel = random();
        writePixels(target, before);
        // Whole-surface fills as well as inner rectangles.
        RECT area =
            random() % 3 == 0 ? RECT{0, 0, width, height} : randomRect(random, width, height);
        if (random() % 4 == 0)
            area = {0, area.top, width, area.bottom};
        const std::uint32_t color = colors[random() % 5];
        DDBLTFX fx = fillWith(color);
        ASSERT_EQ(target->Blt(&area, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
        Image expected = before;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                expected.pixels[static_cast<std::size_t>(y) * width + x] = color;
        ASSERT_EQ(pixelsOf(target), expected.pixels) << "round " << round;
        target->Release();
        surfaces.pop_back();
    }
}

} // namespace
