// A fill or stretching blit an off-screen surface was asked for and has not yet performed.
#pragma once

#include <ddraw.h>

#include <cstdint>

namespace ddraw {

class Surface;

// Its rectangles are the ones Blt checked and clipped; a stretch's source has no draws pending,
// and its content stays as it was at sourceVersion until the draw is performed.
struct PendingDraw {
    bool fill;
    RECT destination; // a stretch's whole destination, before clipping
    RECT clip;        // the part written
    std::uint32_t color;
    Surface* source;
    std::uint64_t sourceVersion;
    RECT sourceRect;
    bool keyed;
    DDCOLORKEY key;
};

} // namespace ddraw
