// Off-screen surfaces defer their draws and a plain copy onto the screen composes them straight
// from their sources. Against the same draws done at once by the pixel rule, on seeded random
// sequences: fills, keyed and plain stretches (the same rectangles again and again, so pre-scaled
// images are made and used), copies onto the screen (same-size plain ones, and stretched or keyed
// ones), changes to the sprite's pixels, blits between off-screen surfaces and within one, and
// reads by Lock at random moments. The screen must match after every step, every surface at the
// end.
#include "tests/support/DirectDrawTesting.h"

#include "machine/Screen.h"

using namespace ddraw_testing;

namespace {

constexpr std::uint32_t kColors[] = {0, 0xFFFFFFFF, 0x00203040, 0x7F7F7F7F, 0xFF000000};

Image blank(int width, int height) {
    return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
}

RECT sameSizeAt(Random& random, const RECT& from, int width, int height) {
    const int w = from.right - from.left;
    const int h = from.bottom - from.top;
    const int left = static_cast<int>(random() % static_cast<std::uint32_t>(width - w + 1));
    const int top = static_cast<int>(random() % static_cast<std::uint32_t>(height - h + 1));
    return {left, top, left + w, top + h};
}

struct Drawn {
    IDirectDrawSurface* surface;
    Image image;
};

class Composition : public DirectDrawTest {
  protected:
    void fill(Drawn& target, const RECT& area, std::uint32_t color) {
        RECT rect = area;
        DDBLTFX fx = fillWith(color);
        ASSERT_EQ(target.surface->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                target.image.pixels[static_cast<std::size_t>(y) * target.image.width + x] = color;
    }

    void stretch(Drawn& target, const RECT& to, const Drawn& source, const RECT& from, bool keyed) {
        RECT destination = to;
        RECT sourceRect = from;
        ASSERT_EQ(target.surface->Blt(&destination, source.surface, &sourceRect,
                                      keyed ? DDBLT_KEYSRC : 0, nullptr),
                  DD_OK);
        const Image before = source.image; // a blit within one surface reads the old pixels
        stretchByRule(target.image, to, before, from, keyed, 0, 0);
    }
};

TEST_F(Composition, DeferredDrawsMatchTheSameDrawsDoneAtOnce) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Random random(seed);
        machine::Screen& screen = machine::screen();
        Drawn shown{primary(), blank(screen.width, screen.height)};
        shown.image.pixels = screen.pixels;
        Drawn sprite{offscreen(40, 30), randomSource(random, 40, 30, 0)};
        Drawn back{offscreen(160, 120), blank(160, 120)};
        Drawn spare{offscreen(30, 30), blank(30, 30)};
        writePixels(sprite.surface, sprite.image);
        DDCOLORKEY key = {0, 0};
        for (Drawn* keyedSource : {&sprite, &back, &spare})
            ASSERT_EQ(keyedSource->surface->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
        // A few rectangles used again and again, as a game's sprites are.
        const RECT cells[] = {{0, 0, 10, 10}, {10, 0, 40, 30}, {0, 10, 7, 30}, {3, 3, 4, 4}};
        const RECT spots[] = {{0, 0, 160, 120}, {5, 5, 85, 85}, {70, 40, 160, 120}, {1, 2, 9, 40}};

        for (int step = 0; step < 300; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            switch (random() % 10) {
            case 0:
            case 1: {
                const RECT whole{0, 0, 160, 120};
                fill(back, random() % 2 ? whole : randomRect(random, 160, 120),
                     kColors[random() % 5]);
                break;
            }
            case 2:
            case 3:
            case 4:
                stretch(back, random() % 4 ? spots[random() % 4] : randomRect(random, 160, 120),
                        sprite, cells[random() % 4], random() % 4 != 0);
                break;
            case 5: {
                const RECT from = randomRect(random, 160, 120);
                const bool plain = random() % 4 != 0;
                stretch(shown,
                        plain ? sameSizeAt(random, from, screen.width, screen.height)
                              : randomRect(random, screen.width, screen.height),
                        back, from, !plain && random() % 2);
                break;
            }
            case 6:
                sprite.image = randomSource(random, 40, 30, 0);
                writePixels(sprite.surface, sprite.image);
                break;
            case 7:
                if (random() % 2)
                    stretch(spare, randomRect(random, 30, 30), back, randomRect(random, 160, 120),
                            random() % 2);
                else
                    stretch(back, randomRect(random, 160, 120), spare, randomRect(random, 30, 30),
                            random() % 2);
                break;
            case 8:
                stretch(back, randomRect(random, 160, 120), back, randomRect(random, 160, 120),
                        random() % 2);
                break;
            case 9:
                ASSERT_EQ(pixelsOf(back.surface), back.image.pixels);
                break;
            }
            ASSERT_EQ(screen.pixels, shown.image.pixels);
        }
        for (Drawn* drawn : {&sprite, &back, &spare})
            ASSERT_EQ(pixelsOf(drawn->surface), drawn->image.pixels);
        for (IDirectDrawSurface* surface : surfaces)
            surface->Release();
        surfaces.clear();
    }
}

// Frames as a game draws them: the back buffer cleared, the same sprites again and again, one
// that moves every frame last, the client part copied onto the screen. Now and then a sprite
// moves, one comes or goes, the sheet changes (between frames or after the clear), the back
// buffer is read, scribbled on through Lock or blitted elsewhere, or the copy moves.
TEST_F(Composition, RepeatedFramesMatchTheSameDrawsDoneAtOnce) {
    struct Sprite {
        RECT to;
        RECT from;
        bool keyed;
    };
    const RECT whole{0, 0, 160, 120};
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Random random(seed);
        machine::Screen& screen = machine::screen();
        Drawn shown{primary(), blank(screen.width, screen.height)};
        shown.image.pixels = screen.pixels;
        Drawn sprite{offscreen(40, 30), randomSource(random, 40, 30, 0)};
        Drawn back{offscreen(160, 120), blank(160, 120)};
        Drawn spare{offscreen(30, 30), blank(30, 30)};
        writePixels(sprite.surface, sprite.image);
        DDCOLORKEY key = {0, 0};
        ASSERT_EQ(sprite.surface->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
        const auto randomSprite = [&] {
            return Sprite{randomRect(random, 160, 120), randomRect(random, 40, 30),
                          random() % 4 != 0};
        };
        const auto newSheet = [&] {
            sprite.image = randomSource(random, 40, 30, 0);
            writePixels(sprite.surface, sprite.image);
        };
        std::vector<Sprite> sprites;
        for (int i = 0; i < 6; ++i)
            sprites.push_back(randomSprite());
        RECT shownPart{0, 10, 160, 110};
        RECT shownAt = sameSizeAt(random, shownPart, screen.width, screen.height);

        for (int frame = 0; frame < 300; ++frame) {
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            fill(back, whole, kColors[seed % 5]);
            if (random() % 16 == 0)
                newSheet();
            for (const Sprite& each : sprites)
                stretch(back, each.to, sprite, each.from, each.keyed);
            if (random() % 4 != 0)
                stretch(back, randomRect(random, 160, 120), sprite, {0, 0, 40, 30}, true);
            stretch(shown, shownAt, back, shownPart, false);
            ASSERT_EQ(screen.pixels, shown.image.pixels);

            const std::size_t which = random() % sprites.size();
            switch (random() % 32) {
            case 0:
                sprites[which].to = randomRect(random, 160, 120);
                break;
            case 1:
                if (sprites.size() < 10)
                    sprites.insert(sprites.begin() + which, randomSprite());
                else
                    sprites.erase(sprites.begin() + which);
                break;
            case 2:
                newSheet();
                break;
            case 3:
                ASSERT_EQ(pixelsOf(back.surface), back.image.pixels);
                break;
            case 4:
                back.image = randomSource(random, 160, 120, 0);
                writePixels(back.surface, back.image);
                break;
            case 5:
                stretch(spare, {0, 0, 30, 30}, back, randomRect(random, 160, 120), false);
                ASSERT_EQ(pixelsOf(spare.surface), spare.image.pixels);
                break;
            case 6:
                shownPart = randomRect(random, 160, 120);
                shownAt = sameSizeAt(random, shownPart, screen.width, screen.height);
                break;
            default:
                break;
            }
        }
        for (IDirectDrawSurface* surface : surfaces)
            surface->Release();
        surfaces.clear();
    }
}

} // namespace
