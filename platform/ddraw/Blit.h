// The pixel work of Blt on 32-bit XRGB buffers. Callers pass rectangles already validated and
// clipped: every pixel these functions touch lies inside its buffer.
#pragma once

#include "coredll/gdi/SurfaceDC.h"

#include <ddraw.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ddraw {

using coredll::PixelBuffer;

// A stretch of destination columns that all sample one source column: a magnified sprite row is
// a few dozen of them, each one test and one fill instead of a test per pixel.
struct ColumnRun {
    std::size_t start;
    std::size_t length;
    int column;
};

// Working memory of stretchCopy, kept by its caller so that a blit allocates nothing once warm.
struct StretchScratch {
    std::vector<int> columns;
    std::vector<int> rows;
    std::vector<ColumnRun> runs;
};

// The bits of a pixel the colour key compares.
constexpr std::uint32_t kColorBits = 0x00FFFFFF;

inline std::uint32_t* rowOf(const PixelBuffer& buffer, int y) {
    return buffer.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(buffer.pitch);
}

inline RECT wholeOf(const PixelBuffer& buffer) {
    return {0, 0, buffer.width, buffer.height};
}

// Inline: every blit and every draw of a composition clips with these.
inline RECT intersection(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.left > r.right) {
        r.right = r.left;
    }
    if (r.top > r.bottom) {
        r.bottom = r.top;
    }
    return r;
}

inline bool isEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// Callers make sure the sides stay within LONG.
inline RECT moved(const RECT& r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Source index for each destination position from..to-1 of a span of destinationLength mapped
// onto sourceLength: floor(((2i + 1) * sourceLength) / (2 * destinationLength)), stepped
// incrementally so the loop needs no division.
// Positions are 64-bit: a clipped destination may span more than the 32-bit range.
void sampleIndices(std::vector<int>& indices, std::int64_t from, std::int64_t to,
                   std::int64_t destinationLength, int sourceStart, std::int64_t sourceLength);

void fillRect(const PixelBuffer& target, const RECT& area, std::uint32_t color);

// Copies the block of source whose top left is (sourceLeft, sourceTop) onto area of target.
// Source and target must not overlap.
void copyRect(const PixelBuffer& target, const RECT& area, const PixelBuffer& source,
              int sourceLeft, int sourceTop);

// Maps sourceRect onto destination by nearest sample (each destination pixel takes the source
// pixel under its centre) and writes the part of destination inside clip. With a key, source
// pixels whose colour lies in the key's range are left out. Source and target must not overlap.
void stretchCopy(const PixelBuffer& target, const RECT& destination, const RECT& clip,
                 const PixelBuffer& source, const RECT& sourceRect, const DDCOLORKEY* key,
                 StretchScratch& scratch);

} // namespace ddraw
