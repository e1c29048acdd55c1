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
    std::vector<DrawnRun>().swap(image.runs);
    std::vector<std::size_t>().swap(image.rowRuns);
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

void findDrawnRuns(ScaledImage& image) {
    const std::uint32_t low = image.key.low;
    const std::uint32_t span = image.key.high - low;
    const int width = image.key.width;
    image.runs.clear();
    image.rowRuns.assign(1, 0);
    const std::size_t rows = image.pixels.size() / static_cast<std::size_t>(width);
    for (std::size_t y = 0; y < rows; ++y) {
        const std::uint32_t* row = image.pixels.data() + y * static_cast<std::size_t>(width);
        int x = 0;
        while (x < width) {
            // Below low wraps round to above span: one unsigned comparison tests both ends.
            while (x < width && ((row[x] & colorBits) - low) <= span) {
                ++x;
            }
            const int start = x;
            while (x < width && ((row[x] & colorBits) - low) > span) {
                ++x;
            }
            if (x > start) {
                image.runs.push_back({start, x - start});
            }
        }
        image.rowRuns.push_back(image.runs.size());
    }
}

// The image's columns first..last-1 drawn into row out (out[0] is column first): each drawn run's
// pixels, and under between them when fillGaps.
void drawRow(const ScaledImage& image, int imageRow, int first, int last, std::uint32_t* out,
             bool fillGaps, std::uint32_t under) {
    const int row = image.storedRow[static_cast<std::size_t>(imageRow)];
    const std::uint32_t* in = image.pixels.data() + static_cast<std::size_t>(row) *
                                                        static_cast<std::size_t>(image.key.width);
    if (!image.key.keyed) {
        std::memcpy(out, in + first, static_cast<std::size_t>(last - first) * sizeof(*in));
        return;
    }
    int done = first;
    for (std::size_t i = image.rowRuns[row]; i < image.rowRuns[row + 1]; ++i) {
        const DrawnRun& run = image.runs[i];
        if (run.start >= last) {
            break;
        }
        const int from = std::max(run.start, first);
        const int to = std::min(run.start + run.length, last);
        if (from >= to) {
            continue;
        }
        if (fillGaps) {
            std::fill(out + (done - first), out + (from - first), under);
        }
        std::memcpy(out + (from - first), in + from,
                    static_cast<std::size_t>(to - from) * sizeof(*in));
        done = to;
    }
    if (fillGaps) {
        std::fill(out + (done - first), out + (last - first), under);
    }
}

void drawImage(const PixelBuffer& target, const RECT& destination, const RECT& clip,
               const ScaledImage& image, bool fillGaps, std::uint32_t under) {
    if (isEmpty(clip)) {
        return;
    }
    // clip lies inside destination, whose sides are the image's.
    const int first = static_cast<int>(std::int64_t{clip.left} - destination.left);
    const int last = static_cast<int>(std::int64_t{clip.right} - destination.left);
    for (int y = clip.top; y < clip.bottom; ++y) {
        const int row = static_cast<int>(std::int64_t{y} - destination.top);
        drawRow(image, row, first, last, rowOf(target, y) + clip.left, fillGaps, under);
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
        findDrawnRuns(image);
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
