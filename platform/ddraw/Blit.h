// The pixel work of Blt on 32-bit XRGB buffers. Callers pass rectangles already validated and
// clipped: every pixel these functions touch lies inside its buffer.
#pragma once

#include "coredll/gdi/SurfaceDC.h"

#include <ddraw.h>

namespace ddraw {

using coredll::PixelBuffer;

void fillRect(const PixelBuffer& target, const RECT& area, std::uint32_t color);

// Maps sourceRect onto destination by nearest sample (each destination pixel takes the source
// pixel under its centre) and writes the part of destination inside clip. With a key, source
// pixels whose colour lies in the key's range are left out. Source and target must not overlap.
void stretchCopy(const PixelBuffer& target, const RECT& destination, const RECT& clip,
                 const PixelBuffer& source, const RECT& sourceRect, const DDCOLORKEY* key);

} // namespace ddraw
