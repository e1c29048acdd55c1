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

std::uint64_t missCount = 0;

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
            const bool drawn = ((image.pixels[start + x] & kColorBits) - low) > span;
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

// What drawing reads of an image, held in locals: the rows written are 32-bit words, which may
// alias the image's int fields as far as the compiler knows, so reading those through the image
// would load them again after every row.
struct ImageRows {
    const std::uint32_t* pixels;
    const std::uint32_t* drawn;
    const DrawnSpan* spans; // null when not keyed: every row is drawn in full
    std::size_t width;
};

// The image's columns first..first+count-1 of one stored row into out: the drawn span copied
// (blended where the key leaves holes in it); the columns around it keep their pixels, or take
// under when overUniform (a template argument, so that each loop is compiled without its tests).
template <bool overUniform>
inline void drawRow(const ImageRows& image, std::size_t row, std::size_t first, std::size_t count,
                    std::uint32_t* out, std::uint32_t under) {
    const std::size_t width = image.width;
    const DrawnSpan span =
        image.spans != nullptr ? image.spans[row] : DrawnSpan{0, static_cast<int>(width), true};
    const std::size_t begin = std::max(first, static_cast<std::size_t>(span.begin));
    const std::size_t end = std::min(first + count, static_cast<std::size_t>(span.end));
    if (begin >= end) {
        if constexpr (overUniform) {
            std::fill_n(out, count, under);
        }
        return;
    }
    if constexpr (overUniform) {
        std::fill(out, out + (begin - first), under);
        std::fill(out + (end - first), out + count, under);
    }
    const std::size_t start = row * width + begin;
    const std::uint32_t* in = image.pixels + start;
    std::uint32_t* to = out + (begin - first);
    if (span.solid) {
        std::memcpy(to, in, (end - begin) * sizeof(*in));
    } else if constexpr (overUniform) {
        blendRowOver(in, image.drawn + start, under, to, end - begin);
    } else {
        blendRow(in, image.drawn + start, to, end - begin);
    }
}

template <bool overUniform>
void drawImage(const PixelBuffer& target, const RECT& destination, const RECT& clip,
               const ScaledImage& image, std::uint32_t under) {
    if (isEmpty(clip)) {
        return;
    }
    const ImageRows rows{image.pixels.data(), image.drawn.data(),
                         image.key.keyed ? image.spans.data() : nullptr,
                         static_cast<std::size_t>(image.key.width)};
    // clip lies inside destination, whose sides are the image's.
    const std::size_t first = static_cast<std::size_t>(std::int64_t{clip.left} - destination.left);
    const std::size_t count = static_cast<std::size_t>(clip.right - clip.left);
    const int* storedRow = image.storedRow.data() + (std::int64_t{clip.top} - destination.top);
    const std::size_t pitch = static_cast<std::size_t>(target.pitch);
    std::uint32_t* out = rowOf(target, clip.top) + clip.left;
    for (int y = clip.top; y < clip.bottom; ++y, ++storedRow, out += pitch) {
        drawRow<overUniform>(rows, static_cast<std::size_t>(*storedRow), first, count, out, under);
    }
}

} // namespace

bool scaleKeyFor(const RECT& destination, const RECT& sourceRect, const DDCOLORKEY* key,
                 ScaleKey& result) {
    const std::int64_t width = std::int64_t{destination.right} - destination.left;
    const std::int64_t height = std::int64_t{destination.bottom} - destination.top;
    if (width <= 0 || height <= 0 || width * height > kMostPixelsPerImage || isEmpty(sourceRect)) {
        return false;
    }
    const std::uint32_t low = key != nullptr ? key->dwColorSpaceLowValue & kColorBits : 0;
    const std::uint32_t high = key != nullptr ? key->dwColorSpaceHighValue & kColorBits : 0;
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
    missCount += !image.ready || image.version != version ? 1 : 0;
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

std::uint64_t ScaledImages::misses() {
    return missCount;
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
    drawImage<false>(target, destination, clip, image, 0);
}

void drawScaledOver(const PixelBuffer& target, const RECT& destination, const RECT& clip,
                    const ScaledImage& image, std::uint32_t under) {
    drawImage<true>(target, destination, clip, image, under);
}

} // namespace ddraw
