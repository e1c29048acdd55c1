// Small helpers for DirectDraw tests: objects made with a few lines, pixels read back by Lock.
#pragma once

#include "machine/Faults.h"
#include "machine/Screen.h"
#include "tests/support/TraceCapture.h"

#include <ddraw.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace ddraw_testing {

// Flags only width and height, so those are the fields CreateSurface is asked to honour; the rest
// stays zero.
inline DDSURFACEDESC offscreenDesc(DWORD width, DWORD height) {
    DDSURFACEDESC desc = {};
    desc.dwSize = DDSURFACEDESC_DEVICE_SIZE;
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = width;
    desc.dwHeight = height;
    return desc;
}

// Flags no width or height, since a primary surface takes its size from the display.
inline DDSURFACEDESC primaryDesc() {
    DDSURFACEDESC desc = {};
    desc.dwSize = DDSURFACEDESC_DEVICE_SIZE;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    return desc;
}

inline DDBLTFX fillWith(DWORD color) {
    DDBLTFX fx = {};
    fx.dwSize = DDBLTFX_DEVICE_SIZE;
    fx.dwFillColor = color;
    return fx;
}

// A DirectDraw object with its cooperative level set; faults cleared around each test.
class DirectDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Comes first, so that a fault still planned from earlier code cannot make the creation
        // below fail.
        machine::clearFaults();
        // The screen outlives a single test, so its size is set again here in case an earlier one
        // changed it.
        machine::screen().resize(240, 320);
        ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
        ASSERT_EQ(directDraw->SetCooperativeLevel(nullptr, 0), DD_OK);
    }
    void TearDown() override {
        // Drops the one reference that offscreen() or primary() obtained for each surface, before
        // the object that created them goes. A test must not give up that reference itself.
        for (IDirectDrawSurface* surface : surfaces) {
            surface->Release();
        }
        directDraw->Release();
        machine::clearFaults();
        // Removes a query the test may have installed, which would otherwise stay in force for the
        // next one.
        machine::setClientAreaQuery(nullptr);
    }

    // The fixture keeps ownership and releases the surface in TearDown. A failed creation is
    // recorded without stopping the test, and the caller then gets null.
    IDirectDrawSurface* offscreen(DWORD width, DWORD height) {
        DDSURFACEDESC desc = offscreenDesc(width, height);
        IDirectDrawSurface* surface = nullptr;
        EXPECT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DD_OK);
        if (surface != nullptr) {
            surfaces.push_back(surface);
        }
        return surface;
    }

    IDirectDrawSurface* primary() {
        DDSURFACEDESC desc = primaryDesc();
        IDirectDrawSurface* surface = nullptr;
        EXPECT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DD_OK);
        if (surface != nullptr) {
            surfaces.push_back(surface);
        }
        return surface;
    }

    IDirectDraw* directDraw = nullptr;
    // Holds only surfaces that were really created, so TearDown can call each entry without a null
    // check.
    std::vector<IDirectDrawSurface*> surfaces;
};

// The surface's pixels, row after row.
inline std::vector<std::uint32_t> pixelsOf(IDirectDrawSurface* surface) {
    DDSURFACEDESC desc = {};
    desc.dwSize = DDSURFACEDESC_DEVICE_SIZE;
    std::vector<std::uint32_t> pixels;
    // ADD_FAILURE is used because the ASSERT macros return void and cannot stand in a function
    // that returns a value. The caller gets an empty vector.
    if (surface->Lock(nullptr, &desc, 0, nullptr) != DD_OK) {
        ADD_FAILURE() << "Lock failed";
        return pixels;
    }
    const auto* base = static_cast<const std::uint8_t*>(desc.lpSurface);
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        // lPitch counts bytes and may exceed four times the width, so the row address is stepped
        // in bytes and only dwWidth pixels are taken. The result has no padding.
        const auto* row = reinterpret_cast<const std::uint32_t*>(base + y * desc.lPitch);
        pixels.insert(pixels.end(), row, row + desc.dwWidth);
    }
    surface->Unlock(nullptr);
    return pixels;
}

// Copies the whole surface for each call, so pixelsOf suits loops better. Only the final index is
// checked, by at(): on a surface 240 wide, x = 240 with y = 0 reads the first pixel of row 1.
inline std::uint32_t pixelAt(IDirectDrawSurface* surface, int x, int y) {
    DDSURFACEDESC desc = {};
    desc.dwSize = DDSURFACEDESC_DEVICE_SIZE;
    surface->GetSurfaceDesc(&desc);
    return pixelsOf(surface).at(static_cast<std::size_t>(y) * desc.dwWidth + x);
}

// Rows of a surface as text, one character per pixel from legend (pixel value -> character).
inline std::vector<std::string> picture(IDirectDrawSurface* surface,
                                        char (*legend)(std::uint32_t)) {
    DDSURFACEDESC desc = {};
    desc.dwSize = DDSURFACEDESC_DEVICE_SIZE;
    surface->GetSurfaceDesc(&desc);
    const std::vector<std::uint32_t> pixels = pixelsOf(surface);
    std::vector<std::string> rows;
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        std::string row;
        for (DWORD x = 0; x < desc.dwWidth; ++x) {
            // The legend receives all 32 bits, top byte included, so it must mask that byte itself
            // if it is to be ignored.
            row.push_back(legend(pixels[y * desc.dwWidth + x]));
        }
        rows.push_back(row);
    }
    return rows;
}

// Seeded 32-bit words and shares in [0, 1).
struct Random {
    // Both kinds of draw advance the same engine, so adding, removing or reordering a call changes
    // every later value for that seed.
    explicit Random(std::uint32_t seed) : engine(seed) {}
    std::uint32_t operator()() { return static_cast<std::uint32_t>(engine()); }
    float share() { return std::uniform_real_distribution<float>(0, 1)(engine); }
    std::mt19937 engine;
};

// Pixels are stored row after row without padding; the vector must hold width * height entries, as
// at() does no range check.
struct Image {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The image must fit in the surface, because its own width and height set how much is copied. A
// failed Lock leaves only this helper, and the calling test runs on.
inline void writePixels(IDirectDrawSurface* surface, const Image& image) {
    DDSURFACEDESC desc = {};
    desc.dwSize = DDSURFACEDESC_DEVICE_SIZE;
    ASSERT_EQ(surface->Lock(nullptr, &desc, 0, nullptr), DD_OK);
    auto* base = static_cast<std::uint8_t*>(desc.lpSurface);
    for (int y = 0; y < image.height; ++y) {
        // Copied row by row because the surface's pitch may differ from the image's packed rows of
        // width * 4 bytes.
        std::memcpy(base + y * desc.lPitch,
                    &image.pixels[static_cast<std::size_t>(y) * image.width],
                    static_cast<std::size_t>(image.width) * 4);
    }
    surface->Unlock(nullptr);
}

constexpr std::uint32_t kColorBits = 0x00FFFFFF;

// Sprites as the blit meets them: transparent surroundings, opaque cores, whole opaque rows,
// and colours just beside the key's range; the top byte is noise the key must ignore.
inline Image randomSource(Random& random, int width, int height, std::uint32_t keyLow) {
    Image image{width, height,
                std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    const float transparentShare = random.share();
    for (int y = 0; y < height; ++y) {
        const bool opaqueRow = random() % 3 == 0;
        for (int x = 0; x < width; ++x) {
            std::uint32_t color = random() & kColorBits;
            const float roll = random.share();
            // With a share of 0.5, a roll of 0.3 gives the key colour in an ordinary row and keeps
            // the random colour in an opaque one. A roll of 0.02 in an opaque row gives keyLow +
            // 1, which the mask wraps to 0 after 0xFFFFFF.
            if (!opaqueRow && roll < transparentShare) {
                color = keyLow;
            } else if (roll < 0.05f) {
                color = (keyLow + 1) & kColorBits;
            }
            image.pixels[static_cast<std::size_t>(y) * width + x] = color | (random() << 24);
        }
    }
    return image;
}

// The rectangle is never empty and stays inside the area, provided width and height are positive.
// For width 10 and left 7, the remainder is 0 to 2, so right is 8 to 10.
inline RECT randomRect(Random& random, int width, int height) {
    const int left = static_cast<int>(random() % static_cast<std::uint32_t>(width));
    const int top = static_cast<int>(random() % static_cast<std::uint32_t>(height));
    return {left, top, left + 1 + static_cast<int>(random() % (width - left)),
            top + 1 + static_cast<int>(random() % (height - top))};
}

// The stretching blit's pixel rule: every pixel of to takes the source pixel under its centre,
// unless keyed and that pixel's colour lies in [low, high].
inline void stretchByRule(Image& target, const RECT& to, const Image& source, const RECT& from,
                          bool keyed, std::uint32_t low, std::uint32_t high) {
    const std::int64_t dw = to.right - to.left, dh = to.bottom - to.top;
    const std::int64_t sw = from.right - from.left, sh = from.bottom - from.top;
    for (int y = to.top; y < to.bottom; ++y) {
        for (int x = to.left; x < to.right; ++x) {
            // Doubling both sides expresses the half-pixel centre in whole numbers. Stretching 2
            // pixels to 4 gives source offsets 0, 0, 1, 1; shrinking 4 to 2 gives 1 and 3. An
            // empty destination never reaches the division, as the loops do not run.
            const int sx = from.left + static_cast<int>(((2 * (x - to.left) + 1) * sw) / (2 * dw));
            const int sy = from.top + static_cast<int>(((2 * (y - to.top) + 1) * sh) / (2 * dh));
            const std::uint32_t pixel = source.at(sx, sy);
            const std::uint32_t color = pixel & kColorBits;
            // The key is compared without the top byte, but a pixel that passes is stored with it,
            // so the comparison with a real blit covers all 32 bits.
            if (!keyed || color < low || color > high) {
                target.pixels[static_cast<std::size_t>(y) * target.width + x] = pixel;
            }
        }
    }
}

} // namespace ddraw_testing
