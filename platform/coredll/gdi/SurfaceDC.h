// Device contexts over pixel memory that another platform library owns (DirectDraw surfaces).
// GDI draws into such a DC without knowing who owns the pixels: it asks the owner for the current
// buffer before every operation, so a buffer that moved or shrank (a rotated screen) is never
// written through a stale pointer.
#pragma once

#include <windows.h>

#include <cstdint>

namespace coredll {

// 32-bit XRGB pixels; pitch is in pixels. A null pixels pointer means nothing can be drawn.
struct PixelBuffer {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

using PixelBufferQuery = PixelBuffer (*)(void* owner);

// A DC that draws into owner's pixels; null when no DC can be made.
HDC createSurfaceDC(PixelBufferQuery query, void* owner);
// Ends the DC; false when dc is not a live surface DC.
bool releaseSurfaceDC(HDC dc);

} // namespace coredll
