#include "ScaledImages.h"

#include <algorithm>
#include <cstring>

namespace ddraw {
namespace {

constexpr std::size_t kMostImages = 32;
// Larger destinations are blitted without an image: a full-screen background on the largest
// screens is about 1.2 million pixels.
constexpr std::int64_t kMostPixelsPerImage = std::int64_t{1} << 22;
constexpr std::size_t kMostPixelsInAll = std::size_t{1} << 23;

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::size_t pixelsHeld(const std::vector<ScaledImage>& images) {
    std::size_t total = 0;
    for (const ScaledImage& image : images) {
        total += image.pixels.size();
    }
    return total;
}

void forget(ScaledImage& image) {
    image.ready = false;
    image.requests = 0;
    std::vector<int>().swap(image.storedRow);
    std::vector<std::uint32_t>().swap(image.pixels);
    std::vector<std::uint32_t>().swap(image.drawn);
    std::vector<DrawnSpan>().swap(image.spans);
}

// Makes room for needed more pixels by forgetting the images used longest ago.
void makeRoom(std::vector<ScaledImage>& images, const ScaledImage& keep, std::size_t needed) {
    while (pixelsHeld(images) + needed > kMostPixelsInAll) {
        ScaledImage* oldest = nullptr;
        for (ScaledImage& image : images) {
            if (&image != &keep && image.ready && (!oldest || image.lastUse < oldest->lastUse)) {
                oldest = &image;
            }
        }
        if (oldest == nullptr) {
            return;
        }
        forget(*oldest);
    }
}

// Where the key leaves pixels out: a mask word per pixel, and each stored row's drawn span.
void findDrawnPixels(ScaledImage& image) {
    const std::uint32_t low = image.key.low;
    const std::uint32_t span = image.key.high - low;
    const int width = image.key.width;
    const std::size_t rows = image.pixels.size() / static_cast<std::size_t>(width);
    image.drawn.resize(image.pixels.size());
    image.spans.resize(rows);
    for (std::size_t row = 0; row < rows; ++row) {
        const std::size_t start = row * static_cast<std::size_t>(width);
        DrawnSpan drawnSpan{width, 0, true};
        int drawnCount = 0;
        for (int x = 0; x < width; ++x) {
            // Below low wraps round to above span: one unsigned comparison tests both ends.
            const bool drawn = ((image.pixels[start + x] & colorBits) - low) > span;
            image.drawn[start + x] = drawn ? ~std::uint32_t{0} : 0;
            if (drawn) {
                drawnSpan.begin = std::min(drawnSpan.begin, x);
                drawnSpan.end = x + 1;
                ++drawnCount;
            }
        }
        drawnSpan.solid = drawnCount == drawnSpan.end - drawnSpan.begin;
        image.spans[row] = drawnSpan;
    }
}

// A sprite's rows are a few dozen pixels: copied in fixed-size blocks the compiler keeps inline
// (the last block overlapping the one before it) instead of a call per row.
inline void copyPixels(std::uint32_t* out, const std::uint32_t* in, std::size_t count) {
    constexpr std::size_t block = 8;
    if (count > 8 * block) {
        std::memcpy(out, in, count * sizeof(*in));
    } else if (count >= block) {
        for (std::size_t i = 0; i + block < count; i += block) {
            std::memcpy(out + i, in + i, block * sizeof(*in));
        }
        std::memcpy(out + count - block, in + count - block, block * sizeof(*in));
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = in[i];
        }
    }
}

// Plain loops over whole words, which the compiler turns into vector blends.
void blendRow(const std::uint32_t* __restrict in, const std::uint32_t* __restrict drawn,
              std::uint32_t* __restrict out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = (in[i] & drawn[i]) | (out[i] & ~drawn[i]);
    }
}

void blendRowOver(const std::uint32_t* __restrict in, const std::uint32_t* __restrict drawn,
                  std::uint32_t under, std::uint32_t* __restrict out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = (in[i] & drawn[i]) | (under & ~drawn[i]);
    }
}

// The image's columns first..first+count-1 of one stored row into out: the drawn span copied
// (blended where the key leaves holes in it); the columns around it keep their pixels, or take
// under when overUniform.
void drawRow(const ScaledImage& image, std::size_t row, std::size_t first, std::size_t count,
             std::uint32_t* out, bool overUniform, std::uint32_t under) {
    const std::size_t width = static_cast<std::size_t>(image.key.width);
    const DrawnSpan span = image.key.keyed ? image.spans[row] : DrawnSpan{0, image.key.width, true};
    const std::size_t begin = std::max(first, static_cast<std::size_t>(span.begin));
    const std::size_t end = std::min(first + count, static_cast<std::size_t>(span.end));
    if (begin >= end) {
        if (overUniform) {
            std::fill_n(out, count, under);
        }
        return;
    }
    if (overUniform) {
        std::fill(out, out + (begin - first), under);
        std::fill(out + (end - first), out + count, under);
    }
    const std::size_t start = row * width + begin;
    const std::uint32_t* in = image.pixels.data() + start;
    std::uint32_t* to = out + (begin - first);
    if (span.solid) {
        copyPixels(to, in, end - begin);
    } else if (overUniform) {
        blendRowOver(in, image.drawn.data() + start, under, to, end - begin);
    } else {
        blendRow(in, image.drawn.data() + start, to, end - begin);
    }
}

void drawImage(const PixelBuffer& target, const RECT& destination, const RECT& clip,
               const ScaledImage& image, bool overUniform, std::uint32_t under) {
    if (isEmpty(clip)) {
        return;
    }
    // clip lies inside destination, whose sides are the image's.
    const std::size_t first = static_cast<std::size_t>(std::int64_t{clip.left} - destination.left);
    const std::size_t count = static_cast<std::size_t>(clip.right - clip.left);
    const int topRow = static_cast<int>(std::int64_t{clip.top} - destination.top);
    for (int y = clip.top; y < clip.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(image.storedRow[topRow + (y - clip.top)]);
        drawRow(image, row, first, count, rowOf(target, y) + clip.left, overUniform, under);
    }
}

} // namespace

bool ScaleKey::operator==(const ScaleKey& other) const {
    return sameRect(sourceRect, other.sourceRect) && width == other.width &&
           height == other.height && keyed == other.keyed && low == other.low && high == other.high;
}

bool scaleKeyFor(const RECT& destination, const RECT& sourceRect, const DDCOLORKEY* key,
                 ScaleKey& result) {
    const std::int64_t width = std::int64_t{destination.right} - destination.left;
    const std::int64_t height = std::int64_t{destination.bottom} - destination.top;
    if (width <= 0 || height <= 0 || width * height > kMostPixelsPerImage || isEmpty(sourceRect)) {
        return false;
    }
    const std::uint32_t low = key != nullptr ? key->dwColorSpaceLowValue & colorBits : 0;
    const std::uint32_t high = key != nullptr ? key->dwColorSpaceHighValue & colorBits : 0;
    // A key whose range is empty leaves nothing out.
    const bool keyed = key != nullptr && low <= high;
    result = {sourceRect, static_cast<int>(width), static_cast<int>(height),
              keyed,      keyed ? low : 0u,        keyed ? high : 0u};
    return true;
}

const ScaledImage* ScaledImages::find(const PixelBuffer& source, std::uint64_t version,
                                      const ScaleKey& key, StretchScratch& scratch) {
    ScaledImage& image = slotFor(key);
    image.lastUse = ++uses;
    if (image.version != version) {
        image.version = version;
        image.requests = 0;
        image.ready = false;
    }
    image.requests = std::min(image.requests + 1, 2);
    if (!image.ready && image.requests == 2) {
        make(image, source, scratch);
    }
    return image.ready ? &image : nullptr;
}

ScaledImage& ScaledImages::slotFor(const ScaleKey& key) {
    for (ScaledImage& image : images) {
        if (image.key == key) {
            return image;
        }
    }
    if (images.size() < kMostImages) {
        images.reserve(kMostImages);
        images.emplace_back();
        images.back().key = key;
        return images.back();
    }
    ScaledImage* oldest = &images.front();
    for (ScaledImage& image : images) {
        if (image.lastUse < oldest->lastUse) {
            oldest = &image;
        }
    }
    forget(*oldest);
    oldest->key = key;
    return *oldest;
}

void ScaledImages::make(ScaledImage& image, const PixelBuffer& source, StretchScratch& scratch) {
    const int width = image.key.width;
    const int height = image.key.height;
    const RECT& from = image.key.sourceRect;
    std::vector<int>& columns = scratch.columns;
    std::vector<int>& rows = scratch.rows;
    sampleIndices(columns, 0, width, width, from.left, from.right - from.left);
    sampleIndices(rows, 0, height, height, from.top, from.bottom - from.top);
    image.storedRow.resize(rows.size());
    int stored = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r > 0 && rows[r] != rows[r - 1]) {
            ++stored;
        }
        image.storedRow[r] = stored;
    }
    const std::size_t count =
        static_cast<std::size_t>(stored + 1) * static_cast<std::size_t>(width);
    makeRoom(images, image, count);
    image.pixels.resize(count);
    std::uint32_t* out = image.pixels.data();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r > 0 && rows[r] == rows[r - 1]) {
            continue;
        }
        const std::uint32_t* in = rowOf(source, rows[r]);
        for (const int column : columns) {
            *out++ = in[column];
        }
    }
    if (image.key.keyed) {
        findDrawnPixels(image);
    }
    image.ready = true;
}

void drawScaled(const PixelBuffer& target, const RECT& destination, const RECT& clip,
                const ScaledImage& image) {
    drawImage(target, destination, clip, image, false, 0);
}

void drawScaledOver(const PixelBuffer& target, const RECT& destination, const RECT& clip,
                    const ScaledImage& image, std::uint32_t under) {
    drawImage(target, destination, clip, image, true, under);
}

} // namespace ddraw
