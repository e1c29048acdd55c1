// Off-screen surfaces defer their draws and a plain copy onto the screen composes them straight
// from their sources. Against the same draws done at once by the pixel rule, on seeded random
// sequences: fills, keyed and plain stretches (the same rectangles again and again, so pre-scaled
// images are made and used), copies onto the screen (same-size plain ones, and stretched or keyed
// ones), changes to the sprite's pixels, blits between off-screen surfaces and within one, GDI
// copies through GetDC (which must perform what is pending first), and reads by Lock at random
// moments. The screen must match after every step, every surface at the
// end.
#include "tests/support/DirectDrawTesting.h"

#include "machine/Screen.h"

#include <algorithm>
#include <limits>

using namespace ddraw_testing;

namespace {

constexpr std::uint32_t kColors[] = {0, 0xFFFFFFFF, 0x00203040, 0x7F7F7F7F, 0xFF000000};

std::vector<std::uint32_t> screenPixels() {
    const machine::ScreenPixels& pixels = machine::screen().pixels;
    return {pixels.begin(), pixels.end()};
}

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
    DDCOLORKEY key{};
};

// The screen, a keyed sprite sheet and two keyed off-screen surfaces, as the tests draw with.
struct Surfaces {
    Drawn shown;
    Drawn sprite;
    Drawn back;
    Drawn spare;
};

class Composition : public DirectDrawTest {
  protected:
    void fill(Drawn& target, const RECT& area, std::uint32_t color) {
        RECT rect = area;
        DDBLTFX fx = fillWith(color);
        ASSERT_EQ(target.surface->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                target.image.pixels[static_cast<std::size_t>(y) * target.image.width + x] = color;
            }
        }
    }

    void stretch(Drawn& target, const RECT& to, const Drawn& source, const RECT& from, bool keyed) {
        RECT destination = to;
        RECT sourceRect = from;
        ASSERT_EQ(target.surface->Blt(&destination, source.surface, &sourceRect,
                                      keyed ? DDBLT_KEYSRC : 0, nullptr),
                  DD_OK);
        const Image before = source.image; // a blit within one surface reads the old pixels
        stretchByRule(target.image, to, before, from, keyed, source.key.dwColorSpaceLowValue,
                      source.key.dwColorSpaceHighValue);
    }

    // A GDI copy between the surfaces' DCs; from lies inside source, (x, y) and its size inside
    // target.
    void gdiCopy(Drawn& target, int x, int y, Drawn& source, const RECT& from) {
        HDC to = nullptr;
        HDC in = nullptr;
        ASSERT_EQ(target.surface->GetDC(&to), DD_OK);
        ASSERT_EQ(source.surface->GetDC(&in), DD_OK);
        const int w = from.right - from.left;
        const int h = from.bottom - from.top;
        EXPECT_TRUE(BitBlt(to, x, y, w, h, in, from.left, from.top, SRCCOPY));
        ASSERT_EQ(source.surface->ReleaseDC(in), DD_OK);
        ASSERT_EQ(target.surface->ReleaseDC(to), DD_OK);
        for (int row = 0; row < h; ++row) {
            for (int column = 0; column < w; ++column) {
                target.image
                    .pixels[static_cast<std::size_t>(y + row) * target.image.width + x + column] =
                    source.image
                        .pixels[static_cast<std::size_t>(from.top + row) * source.image.width +
                                from.left + column];
            }
        }
    }

    void setKey(Drawn& drawn, const DDCOLORKEY& key) {
        drawn.key = key;
        DDCOLORKEY given = key;
        ASSERT_EQ(drawn.surface->SetColorKey(DDCKEY_SRCBLT, &given), DD_OK);
    }

    Surfaces makeSurfaces(Random& random) {
        machine::Screen& screen = machine::screen();
        Surfaces made{{primary(), blank(screen.width, screen.height)},
                      {offscreen(40, 30), randomSource(random, 40, 30, 0)},
                      {offscreen(160, 120), blank(160, 120)},
                      {offscreen(30, 30), blank(30, 30)}};
        made.shown.image.pixels.assign(screen.pixels.begin(), screen.pixels.end());
        writePixels(made.sprite.surface, made.sprite.image);
        for (Drawn* keyed : {&made.sprite, &made.back, &made.spare}) {
            setKey(*keyed, {0, 0});
        }
        return made;
    }

    // Releases the sheet and makes a new one, which may well take the old one's address.
    void remakeSheet(Drawn& sprite, Random& random) {
        surfaces.erase(std::find(surfaces.begin(), surfaces.end(), sprite.surface));
        sprite.surface->Release();
        sprite.surface = offscreen(40, 30);
        sprite.image = randomSource(random, 40, 30, 0);
        writePixels(sprite.surface, sprite.image);
        setKey(sprite, sprite.key);
    }

    void releaseAll() {
        for (IDirectDrawSurface* surface : surfaces) {
            surface->Release();
        }
        surfaces.clear();
    }
};

TEST_F(Composition, DeferredDrawsMatchTheSameDrawsDoneAtOnce) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Random random(seed);
        machine::Screen& screen = machine::screen();
        auto [shown, sprite, back, spare] = makeSurfaces(random);
        // A few rectangles used again and again, as a game's sprites are.
        const RECT cells[] = {{0, 0, 10, 10}, {10, 0, 40, 30}, {0, 10, 7, 30}, {3, 3, 4, 4}};
        const RECT spots[] = {{0, 0, 160, 120}, {5, 5, 85, 85}, {70, 40, 160, 120}, {1, 2, 9, 40}};

        for (int step = 0; step < 300; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            switch (random() % 11) {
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
                if (random() % 2) {
                    stretch(spare, randomRect(random, 30, 30), back, randomRect(random, 160, 120),
                            random() % 2);
                } else {
                    stretch(back, randomRect(random, 160, 120), spare, randomRect(random, 30, 30),
                            random() % 2);
                }
                break;
            case 8:
                stretch(back, randomRect(random, 160, 120), back, randomRect(random, 160, 120),
                        random() % 2);
                break;
            case 9:
                ASSERT_EQ(pixelsOf(back.surface), back.image.pixels);
                break;
            case 10: {
                const RECT from = randomRect(random, 30, 30);
                const RECT at = sameSizeAt(random, from, 160, 120);
                gdiCopy(back, at.left, at.top, spare, from);
                break;
            }
            }
            ASSERT_EQ(screenPixels(), shown.image.pixels);
        }
        for (Drawn* drawn : {&sprite, &back, &spare}) {
            ASSERT_EQ(pixelsOf(drawn->surface), drawn->image.pixels);
        }
        releaseAll();
    }
}

// Frames as a game draws them: the back buffer cleared, the same sprites again and again, one
// that moves every frame last, the client part copied onto the screen, which composes only where
// the frame can differ from the last. Now and then a sprite moves a little or far, one comes or
// goes, the clear changes colour or leaves the edges, a sprite's key is used or not, a sprite takes
// another part of the sheet, the sheet gets new pixels, a new key or is made anew (between frames
// or after the clear), the back buffer is read, scribbled on through Lock or blitted elsewhere, or
// the copy moves, on the screen or in the back buffer; or the screen is written otherwise: through
// Lock, a fill, a stretch, GDI between two device contexts, the emulator's own drawing (which says
// where it drew), or a new size.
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
        auto [shown, sprite, back, spare] = makeSurfaces(random);
        const auto randomSprite = [&] {
            return Sprite{randomRect(random, 160, 120), randomRect(random, 40, 30),
                          random() % 4 != 0};
        };
        const auto changeSheet = [&] {
            switch (random() % 3) {
            case 0:
                sprite.image = randomSource(random, 40, 30, 0);
                writePixels(sprite.surface, sprite.image);
                break;
            case 1:
                setKey(sprite, {0, random() % 2 ? 0u : 0x404040u});
                break;
            default:
                remakeSheet(sprite, random);
                break;
            }
        };
        const auto scribbleOnScreen = [&] {
            const RECT area = randomRect(random, screen.width, screen.height);
            const std::uint32_t color = kColors[random() % 5];
            for (int y = area.top; y < area.bottom; ++y) {
                for (int x = area.left; x < area.right; ++x) {
                    shown.image.pixels[static_cast<std::size_t>(y) * screen.width + x] = color;
                }
            }
            return area;
        };
        std::vector<Sprite> sprites;
        for (int i = 0; i < 6; ++i) {
            sprites.push_back(randomSprite());
        }
        RECT shownPart{0, 10, 160, 110};
        RECT shownAt = sameSizeAt(random, shownPart, screen.width, screen.height);
        std::uint32_t clearColor = kColors[seed % 5];

        for (int frame = 0; frame < 300; ++frame) {
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            const RECT justTheShownPart{std::max<LONG>(0, shownPart.left - 1), shownPart.top,
                                        shownPart.right, shownPart.bottom};
            fill(back, random() % 8 != 0 ? whole : justTheShownPart, clearColor);
            if (random() % 16 == 0) {
                changeSheet();
            }
            for (const Sprite& each : sprites) {
                stretch(back, each.to, sprite, each.from, each.keyed);
            }
            if (random() % 4 != 0) {
                stretch(back, randomRect(random, 160, 120), sprite, {0, 0, 40, 30}, true);
            }
            stretch(shown, shownAt, back, shownPart, false);
            ASSERT_EQ(screenPixels(), shown.image.pixels);

            const std::size_t which = random() % sprites.size();
            switch (random() % 40) {
            case 0:
                sprites[which].to = randomRect(random, 160, 120);
                break;
            case 8: {
                RECT& to = sprites[which].to;
                const int step = to.right < 160 ? 1 : -1;
                to = {to.left + step, to.top, to.right + step, to.bottom};
                break;
            }
            case 9:
                scribbleOnScreen();
                writePixels(shown.surface, shown.image);
                break;
            case 10:
                fill(shown, randomRect(random, screen.width, screen.height), kColors[random() % 5]);
                break;
            case 11:
                stretch(shown, randomRect(random, screen.width, screen.height), sprite,
                        randomRect(random, 40, 30), random() % 2 != 0);
                break;
            case 12: {
                const RECT area = scribbleOnScreen();
                screen.pixels.assign(shown.image.pixels.begin(), shown.image.pixels.end());
                screen.changed({area.left, area.top, area.right, area.bottom});
                break;
            }
            case 13: {
                // The back buffer's pending draws are done before its device context reads it.
                HDC backDc = nullptr;
                HDC screenDc = nullptr;
                ASSERT_EQ(back.surface->GetDC(&backDc), DD_OK);
                ASSERT_EQ(shown.surface->GetDC(&screenDc), DD_OK);
                const RECT from = randomRect(random, 160, 120);
                const RECT to = sameSizeAt(random, from, screen.width, screen.height);
                ASSERT_TRUE(BitBlt(screenDc, to.left, to.top, from.right - from.left,
                                   from.bottom - from.top, backDc, from.left, from.top, SRCCOPY));
                ASSERT_EQ(shown.surface->ReleaseDC(screenDc), DD_OK);
                ASSERT_EQ(back.surface->ReleaseDC(backDc), DD_OK);
                for (int y = 0; y < to.bottom - to.top; ++y) {
                    for (int x = 0; x < to.right - to.left; ++x) {
                        shown.image.pixels[static_cast<std::size_t>(to.top + y) * screen.width +
                                           to.left + x] =
                            back.image.at(from.left + x, from.top + y);
                    }
                }
                break;
            }
            case 14:
                screen.resize(screen.width, screen.height);
                shown.image = blank(screen.width, screen.height);
                break;
            case 15:
                sprites[which].keyed = !sprites[which].keyed;
                break;
            case 16:
                // The same place on the screen shows another part of the back buffer.
                if (shownPart.left > 0) {
                    shownPart = {shownPart.left - 1, shownPart.top, shownPart.right - 1,
                                 shownPart.bottom};
                }
                break;
            case 17:
                // The copy takes one column more, from the same offset.
                if (shownPart.right < 160 && shownAt.right < screen.width) {
                    ++shownPart.right;
                    ++shownAt.right;
                }
                break;
            case 18:
                sprites[which].from = randomRect(random, 40, 30);
                break;
            case 19:
                setKey(sprite, {0, sprite.key.dwColorSpaceHighValue == 0 ? 0x404040u : 0u});
                break;
            case 1:
                if (sprites.size() < 10) {
                    sprites.insert(sprites.begin() + which, randomSprite());
                } else {
                    sprites.erase(sprites.begin() + which);
                }
                break;
            case 2:
                changeSheet();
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
            case 7:
                clearColor = kColors[random() % 5];
                break;
            default:
                break;
            }
        }
        releaseAll();
    }
}

// On a large screen: the rows a layer would keep grow past what it may hold when a second band of
// sprites joins the repeated draws; the smaller layer kept before stays in use, and the band is
// drawn afresh every frame.
TEST_F(Composition, ALayerTooLargeToKeepLeavesTheOneKeptBefore) {
    machine::screen().resize(1100, 1000);
    Random random(7);
    auto [shown, sprite, back, spare] = makeSurfaces(random);
    Drawn large{offscreen(1100, 1000), blank(1100, 1000)};
    const RECT whole{0, 0, 1100, 1000};
    const RECT cell{0, 0, 40, 30};
    for (int frame = 0; frame < 18; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        fill(large, whole, 0);
        stretch(large, whole, sprite, cell, false);
        stretch(large, {0, 0, 1100, 100}, sprite, cell, true);
        if (frame >= 6 && frame < 14) {
            stretch(large, {0, 900, 1100, 1000}, sprite, cell, true);
        }
        stretch(large, randomRect(random, 1100, 1000), sprite, cell, true);
        stretch(shown, whole, large, whole, false);
        ASSERT_EQ(screenPixels(), shown.image.pixels);
    }
}

// A copy whose offset onto the screen lies beyond the coordinates' range draws nothing and reads
// nothing out of place.
TEST_F(Composition, ACopyTooFarOffTheScreenDrawsNothing) {
    IDirectDrawSurface* screen = primary();
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_EQ(directDraw->CreateClipper(0, &clipper, nullptr), DD_OK);
    ASSERT_EQ(screen->SetClipper(clipper), DD_OK);
    clipper->Release();
    IDirectDrawSurface* back = offscreen(16, 16);
    DDBLTFX fx = fillWith(0x00FF0000);
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    const machine::ScreenPixels before = machine::screen().pixels;
    RECT farLeft{std::numeric_limits<LONG>::min(), 0, std::numeric_limits<LONG>::min() + 4, 4};
    RECT from{8, 0, 12, 4};
    EXPECT_EQ(screen->Blt(&farLeft, back, &from, 0, nullptr), DD_OK);
    EXPECT_EQ(machine::screen().pixels, before);
}

} // namespace
