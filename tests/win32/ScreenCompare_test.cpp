// The rule by which the Windows program's screens agree with the emulator's, on pictures drawn the
// two ways the two blitters shrink sprites, and made to differ as a fault would make them.
#include "tests/win32/ScreenCompare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Shrinking 64 to 60 makes each sampling skip four source rows and columns, though not the same
// ones.
constexpr int kSourceSide = 64;
constexpr int kDrawnSide = 60;
constexpr std::uint32_t kBackground = 0x2419FF;
constexpr std::uint32_t kRed = 0xD02020;
constexpr std::uint32_t kBlue = 0x2040D0;
constexpr std::uint32_t kGreen = 0x20B040;
constexpr std::uint32_t kCyan = 0x20B0B0;

struct Sprite {
    int x;
    int y;
    std::uint32_t tint;
};

// A shaded ball, lighter towards its upper left; 0 (the colour key) outside its circle.
std::uint32_t BallPixel(int x, int y, std::uint32_t tint) {
    double dx = x + 0.5 - kSourceSide / 2.0;
    double dy = y + 0.5 - kSourceSide / 2.0;
    if (dx * dx + dy * dy > (kSourceSide / 2.0) * (kSourceSide / 2.0)) {
        return 0;
    }
    double shade = 1.0 - 0.6 * std::hypot(dx + 10, dy + 10) / kSourceSide;
    std::uint32_t pixel = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        pixel |= static_cast<std::uint32_t>(((tint >> shift) & 0xFF) * shade) << shift;
    }
    return pixel;
}

// The emulator samples at pixel centres; Wine steps 16.16 fixed point from the left edge.
int EmulatorSource(int drawn) {
    // Drawn pixel 7 reads source 15 * 64 / 120 = 8, while WineSource reads 7 for it; the last one,
    // 59, reads 63 here and 62 there.
    return (2 * drawn + 1) * kSourceSide / (2 * kDrawnSide);
}

int WineSource(int drawn) {
    // The step is cut to 69905, so the error adds up: drawn pixel 15 gives 1048575, one short of
    // 16 << 16, and reads source 15 instead of 16.
    return (drawn * ((kSourceSide << 16) / kDrawnSide)) >> 16;
}

// Both axes go through source, so the same scene can be drawn with either sampling. Later sprites
// cover earlier ones.
Image Draw(const std::vector<Sprite>& sprites, int (*source)(int),
           std::uint32_t background = kBackground) {
    Image image;
    image.width = 200;
    image.height = 140;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, background);
    for (const Sprite& sprite : sprites) {
        for (int y = 0; y < kDrawnSide; ++y) {
            for (int x = 0; x < kDrawnSide; ++x) {
                std::uint32_t pixel = BallPixel(source(x), source(y), sprite.tint);
                if (pixel != 0) {
                    // Nothing is clipped, so a sprite's whole 60 x 60 square must lie within the
                    // 200 x 140 picture.
                    image.pixels[(sprite.y + y) * image.width + sprite.x + x] = pixel;
                }
            }
        }
    }
    return image;
}

// The squares of the green ball and the other two overlap, but the circles barely touch: the
// centres are about 60 pixels apart, so edges between balls are compared too.
const std::vector<Sprite> kScene = {{10, 10, kRed}, {70, 10, kBlue}, {40, 62, kGreen}};

// Replaces only the red sprite and keeps the drawing order.
std::vector<Sprite> With(Sprite first) {
    std::vector<Sprite> sprites = kScene;
    sprites[0] = first;
    return sprites;
}

TEST(ScreenCompare, ShrunkSpritesAgreeAcrossTheSamplingsButNotWhenMissingMovedOrRecoloured) {
    const Image expected = Draw(kScene, EmulatorSource);
    // Were both samplings equal, the first case below would pass without using the neighbourhood
    // rule at all.
    ASSERT_NE(Draw(kScene, WineSource).pixels, expected.pixels) << "the samplings must differ";
    struct Case {
        const char* name;
        Image actual;
        bool agrees;
    };
    // Only the first case may agree. The new background differs slightly in each channel, which is
    // enough: in a flat area the permitted range is a single value.
    const Case cases[] = {
        {"the same scene", Draw(kScene, WineSource), true},
        {"a sprite two pixels right", Draw(With({12, 10, kRed}), WineSource), false},
        {"a sprite two pixels down", Draw(With({10, 12, kRed}), WineSource), false},
        {"a sprite missing", Draw({kScene[1], kScene[2]}, WineSource), false},
        {"a sprite in another colour", Draw(With({10, 10, kCyan}), WineSource), false},
        {"another background", Draw(kScene, WineSource, 0x2020E0), false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ImagesAgree(expected, c.actual, &error), c.agrees) << c.name << ": " << error;
    }
}

TEST(ScreenCompare, PicturesOfDifferentSizesDisagree) {
    Image smaller = Draw(kScene, EmulatorSource);
    // Drops the last row and keeps width, height and pixels consistent. The remaining rows are
    // identical, so only the size check can tell the pictures apart.
    smaller.height -= 1;
    smaller.pixels.resize(static_cast<std::size_t>(smaller.width) * smaller.height);
    std::string error;
    EXPECT_FALSE(ImagesAgree(Draw(kScene, EmulatorSource), smaller, &error));
}

} // namespace
