/*
 * Measures and draws UTF-16 text with FreeType, straight into the screen's pixels. Both public
 * calls get a cached face set to the wanted size, load one character at a time and move by its
 * advance; drawing also renders the glyph's coverage bitmap and mixes it into the screen under a
 * clip. The faces are shared by all callers, and a face keeps the last size set on it, so the size
 * is set again before each text. A face that cannot be loaded or sized comes back as null, and
 * both calls then return early.
 */
#include "Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace emulator {
namespace {

const char* const kFontFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

// The library and both faces live until the process ends, like the screen they draw on.
FT_Face face(bool bold) {
    // One attempt per weight: a font file that fails to load leaves a null face and is not opened
    // again. The library is shared, and a failed start of it is retried when the other weight is
    // first asked for.
    static FT_Library library = nullptr;
    static FT_Face faces[2] = {nullptr, nullptr};
    static bool tried[2] = {false, false};
    if (!tried[bold]) {
        tried[bold] = true;
        if (library == nullptr && FT_Init_FreeType(&library) != 0) {
            library = nullptr;
        }
        if (library != nullptr && FT_New_Face(library, kFontFiles[bold], 0, &faces[bold]) != 0) {
            faces[bold] = nullptr;
        }
    }
    return faces[bold];
}

FT_Face sizedFace(const TextStyle& style) {
    FT_Face sized = face(style.bold);
    // The clamp keeps a zero, negative or huge size from reaching FreeType: 0 becomes 1 and 1000
    // becomes 256.
    if (sized != nullptr &&
        FT_Set_Pixel_Sizes(sized, 0, static_cast<FT_UInt>(std::clamp(style.pixelSize, 1, 256))) !=
            0) {
        return nullptr;
    }
    return sized;
}

// Mixes the three colour bytes one by one; the top byte of the result is zero. Adding 127 before
// the division rounds to nearest: black under white at coverage 128 gives (0 * 127 + 255 * 128 +
// 127) / 255 = 128. Coverage 0 returns the old colour and 255 the new one.
std::uint32_t blend(std::uint32_t under, std::uint32_t over, unsigned coverage) {
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        unsigned a = (under >> shift) & 0xFF;
        unsigned b = (over >> shift) & 0xFF;
        result |= ((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
    }
    return result;
}

void drawGlyph(machine::Screen& screen, const FT_Bitmap& bitmap, int left, int top,
               std::uint32_t color, const int clip[4]) {
    // The clip is cut down to the screen first, so the tests below also keep the pixel index
    // inside the buffer. Right and bottom are exclusive.
    int clipLeft = std::max(clip[0], 0);
    int clipTop = std::max(clip[1], 0);
    int clipRight = std::min(clip[2], screen.width);
    int clipBottom = std::min(clip[3], screen.height);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        int y = top + static_cast<int>(row);
        if (y < clipTop || y >= clipBottom) {
            continue;
        }
        for (unsigned column = 0; column < bitmap.width; ++column) {
            int x = left + static_cast<int>(column);
            unsigned coverage = bitmap.buffer[row * bitmap.pitch + column];
            if (x < clipLeft || x >= clipRight || coverage == 0) {
                continue;
            }
            std::uint32_t& pixel = screen.pixels[static_cast<std::size_t>(y) * screen.width + x];
            pixel = blend(pixel, color, coverage);
        }
    }
}

} // namespace

int textWidth(const std::u16string& text, const TextStyle& style) {
    FT_Face sized = sizedFace(style);
    if (sized == nullptr) {
        return 0;
    }
    long width = 0;
    for (char16_t unit : text) {
        if (FT_Load_Char(sized, unit, FT_LOAD_DEFAULT) == 0) {
            // Advances are in 64ths of a pixel: 448 >> 6 is 7. Characters that fail to load add
            // nothing, as in drawText, so the measured width matches the pen's path.
            width += sized->glyph->advance.x >> 6;
        }
    }
    return static_cast<int>(std::min(width, 1L << 20));
}

void drawText(machine::Screen& screen, int x, int baselineY, const std::u16string& text,
              const TextStyle& style, const int clip[4]) {
    FT_Face sized = sizedFace(style);
    if (sized == nullptr) {
        return;
    }
    int penX = x;
    for (char16_t unit : text) {
        if (FT_Load_Char(sized, unit, FT_LOAD_RENDER) != 0) {
            continue;
        }
        FT_GlyphSlot glyph = sized->glyph;
        drawGlyph(screen, glyph->bitmap, penX + glyph->bitmap_left, baselineY - glyph->bitmap_top,
                  style.color, clip);
        penX += static_cast<int>(glyph->advance.x >> 6);
        // The pen is far past the right edge by now, so the rest of a very long text is not
        // rendered.
        if (penX > screen.width + 4096) {
            break;
        }
    }
}

} // namespace emulator
