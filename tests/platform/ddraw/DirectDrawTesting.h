// Small helpers for DirectDraw tests: objects made with a few lines, pixels read back by Lock.
#pragma once

#include "machine/Faults.h"
#include "machine/Screen.h"
#include "machine/Trace.h"

#include <ddraw.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ddraw_testing {

// Only the two size flags are set and no caps, which is how these tests ask for a plain off-screen
// surface. dwSize holds the device's record size, because CreateSurface refuses the host's own
// where the two differ.
inline DDSURFACEDESC offscreenDesc(DWORD width, DWORD height) {
    DDSURFACEDESC desc = {};
    desc.dwSize = DDSURFACEDESC_DEVICE_SIZE;
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = width;
    desc.dwHeight = height;
    return desc;
}

// Gives no width or height: the primary takes the screen's, and a description that adds them is
// refused.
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

// A DirectDraw object with its cooperative level set; faults and the trace sink cleared around
// each test.
class DirectDrawTest : public ::testing::Test {
  protected:
    // Faults go first, or one left armed could fail the creation calls below. Tests that need
    // another screen size resize it themselves.
    void SetUp() override {
        machine::clearFaults();
        machine::screen().resize(240, 320);
        ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
        ASSERT_EQ(directDraw->SetCooperativeLevel(nullptr, 0), DD_OK);
    }
    // Releases one reference for each entry in surfaces, so a test that releases a listed surface
    // itself must also take it off the list.
    void TearDown() override {
        for (IDirectDrawSurface* surface : surfaces) {
            surface->Release();
        }
        directDraw->Release();
        machine::clearFaults();
        machine::setTraceSink(nullptr);
        // The query outlives the test that set it, so a later test's clipped blits would still ask
        // it.
        machine::setClientAreaQuery(nullptr);
    }

    // The fixture owns the returned reference. A failed creation is recorded without ending the
    // test, because gtest's ASSERT macros cannot be used in a function that returns a value; the
    // caller then gets null.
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
    std::vector<IDirectDrawSurface*> surfaces;
};

// The surface's pixels, row after row.
inline std::vector<std::uint32_t> pixelsOf(IDirectDrawSurface* surface) {
    DDSURFACEDESC desc = {};
    desc.dwSize = DDSURFACEDESC_DEVICE_SIZE;
    std::vector<std::uint32_t> pixels;
    if (surface->Lock(nullptr, &desc, 0, nullptr) != DD_OK) {
        ADD_FAILURE() << "Lock failed";
        return pixels;
    }
    // lPitch counts bytes, so rows are found from a byte pointer. Only dwWidth pixels of each row
    // are copied, which drops any padding and leaves pixel (x, y) at y * width + x.
    const auto* base = static_cast<const std::uint8_t*>(desc.lpSurface);
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(base + y * desc.lPitch);
        pixels.insert(pixels.end(), row, row + desc.dwWidth);
    }
    surface->Unlock(nullptr);
    return pixels;
}

// Copies the whole surface for one pixel. at() throws past the last pixel, but an x beyond the
// width lands in a later row: with width 4, (5, 0) reads index 5, which is (1, 1).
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
            row.push_back(legend(pixels[y * desc.dwWidth + x]));
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace ddraw_testing
