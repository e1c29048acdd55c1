// Sprites blitted again and again at one size (a bubble, the background) are scaled once: the
// image keeps the destination pixels the stretching blit would write and, for a keyed blit, which
// of them are drawn, so a blit becomes row copies and blends. Images belong to
// their source surface and are made again when its content changes.
#pragma once

#include "Blit.h"

#include <cstdint>
#include <vector>

namespace ddraw {

// What an image is of: a source rectangle at a destination size, with the key's range (colour
// bits) when keyed.
struct ScaleKey {
    RECT sourceRect;
    int width;
    int height;
    bool keyed;
    std::uint32_t low;
    std::uint32_t high;

    // Inline: finding an image compares keys with each image held.
    bool operator==(const ScaleKey& other) const {
        return sourceRect.left == other.sourceRect.left && sourceRect.top == other.sourceRect.top &&
               sourceRect.right == other.sourceRect.right &&
               sourceRect.bottom == other.sourceRect.bottom && width == other.width &&
               height == other.height && keyed == other.keyed && low == other.low &&
               high == other.high;
    }
};

// The key of stretchCopy's blit of sourceRect onto destination; false when the destination is too
// large to keep an image of.
bool scaleKeyFor(const RECT& destination, const RECT& sourceRect, const DDCOLORKEY* key,
                 ScaleKey& result);

// Columns begin..end-1 of a row hold all its drawn pixels; solid when every one of them is drawn.
// A row with nothing drawn has begin >= end.
struct DrawnSpan {
    int begin;
    int end;
    bool solid;
};

struct ScaledImage {
    ScaleKey key{};
    std::uint64_t version = 0; // the source content it was made from
    std::uint64_t lastUse = 0;
    int requests = 0;
    bool ready = false;
    // Rows that sample the same source row are kept once: image row r is stored row
    // storedRow[r]. A background magnified tenfold keeps a tenth of its rows.
    std::vector<int> storedRow;
    std::vector<std::uint32_t> pixels; // the stored rows, key.width pixels each
    // Keyed: all ones where the pixel is drawn, zero where the key leaves it out; and per stored
    // row, the span from its first drawn pixel to its last.
    std::vector<std::uint32_t> drawn;
    std::vector<DrawnSpan> spans;
};

class ScaledImages {
  public:
    // The image for key from the source's content at version; made on the second request for
    // the same content, so a blit done once costs nothing extra. Null while not (yet) made.
    const ScaledImage* find(const PixelBuffer& source, std::uint64_t version, const ScaleKey& key,
                            StretchScratch& scratch);
    // How many finds, of all surfaces' images, did not meet an image already made: only those
    // make, forget or take slots, so while it stands still every image found before is there.
    static std::uint64_t misses();

  private:
    ScaledImage& slotFor(const ScaleKey& key);
    void make(ScaledImage& image, const PixelBuffer& source, StretchScratch& scratch);

    std::vector<ScaledImage> images;
    std::uint64_t uses = 0;
};

// Writes the part of destination inside clip as stretchCopy would from the image's source.
void drawScaled(const PixelBuffer& target, const RECT& destination, const RECT& clip,
                const ScaledImage& image);
// The same over a clip area that holds the colour under throughout: where the key leaves a pixel
// out, under is written instead, so every pixel of clip is written once.
void drawScaledOver(const PixelBuffer& target, const RECT& destination, const RECT& clip,
                    const ScaledImage& image, std::uint32_t under);

} // namespace ddraw
