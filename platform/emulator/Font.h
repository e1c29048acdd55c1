// Text for the emulator's chrome, rasterised with FreeType from the DejaVu fonts.
#pragma once

#include "machine/Screen.h"

#include <cstdint>
#include <string>

namespace emulator {

struct TextStyle {
    int pixelSize = 12;
    bool bold = false;
    std::uint32_t color = 0x000000; // XRGB
};

// Width in pixels of the text's advance; 0 when no font can be loaded.
int textWidth(const std::u16string& text, const TextStyle& style);

// Draws the text with its baseline at y, blending into the screen and clipped to [clip] (l, t, r,
// b) and the screen. Without a font nothing is drawn.
void drawText(machine::Screen& screen, int x, int baselineY, const std::u16string& text,
              const TextStyle& style, const int clip[4]);

} // namespace emulator
