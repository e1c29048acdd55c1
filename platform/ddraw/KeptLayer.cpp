#include "KeptLayer.h"

#include "Blit.h"
#include "coredll/user/Rects.h"

#include <algorithm>

#include <cstdint>

namespace ddraw {
namespace {

using coredll::sameRect;

// A fill and one picture cost about what copying them back does.
constexpr std::size_t kLeastKept = 3;
// Beyond this the kept pixels no longer sit in the processor's caches, and copying them back
// costs as much as composing the draws again.
constexpr std::int64_t kMostKeptPixels = std::int64_t{1} << 20;
// Rows written once pay nothing to compose afresh: the background over the clear is written in
// one pass. Rows where a quarter of the pixels are written again are worth copying instead.
constexpr std::int64_t kLeastOverdrawnShare = 4;

bool sameDraw(const PendingDraw& a, const PendingDraw& b) {
    return a.fill == b.fill && sameRect(a.destination, b.destination) && sameRect(a.clip, b.clip) &&
           a.color == b.color && a.source == b.source && a.sourceVersion == b.sourceVersion &&
           sameRect(a.sourceRect, b.sourceRect) && a.keyed == b.keyed &&
           a.key.dwColorSpaceLowValue == b.key.dwColorSpaceLowValue &&
           a.key.dwColorSpaceHighValue == b.key.dwColorSpaceHighValue;
}

std::size_t commonLead(const std::vector<PendingDraw>& a, const std::vector<PendingDraw>& b) {
    std::size_t count = 0;
    while (count < a.size() && count < b.size() && sameDraw(a[count], b[count])) {
        ++count;
    }
    return count;
}

std::int64_t pixelsOf(const RECT& r) {
    return (std::int64_t{r.right} - r.left) * (std::int64_t{r.bottom} - r.top);
}

} // namespace

KeptLayer::Plan KeptLayer::beginFrame(const std::vector<PendingDraw>& draws, const RECT& region) {
    const std::size_t common = sameRect(region, previousRegion) ? commonLead(draws, previous) : 0;
    if (keptCount > common) {
        keptCount = 0; // a kept draw changed
    }
    Plan result{keptCount, 0};
    const bool steady = common == previousCommon && common >= kLeastKept;
    if (steady && common > keptCount) {
        result.toKeep = common;
    }
    previous = draws;
    previousRegion = region;
    previousCommon = common;
    return result;
}

RECT KeptLayer::overdrawnRows(const std::vector<PendingDraw>& draws, std::size_t count,
                              const RECT& region) {
    // Pixels written per row by the draws after the first (the clear under them all), kept as
    // differences from the row above.
    const std::size_t height = static_cast<std::size_t>(region.bottom - region.top);
    drawnPerRow.assign(height + 1, 0);
    for (std::size_t i = 1; i < count && i < draws.size(); ++i) {
        const RECT part = intersection(draws[i].clip, region);
        if (!isEmpty(part)) {
            const std::int64_t width = std::int64_t{part.right} - part.left;
            drawnPerRow[static_cast<std::size_t>(part.top - region.top)] += width;
            drawnPerRow[static_cast<std::size_t>(part.bottom - region.top)] -= width;
        }
    }
    const std::int64_t regionWidth = std::int64_t{region.right} - region.left;
    RECT rows{region.left, region.bottom, region.right, region.top};
    std::int64_t drawn = 0;
    for (std::size_t y = 0; y < height; ++y) {
        drawn += drawnPerRow[y];
        if ((drawn - regionWidth) * kLeastOverdrawnShare >= regionWidth) {
            const LONG row = region.top + static_cast<LONG>(y);
            rows.top = std::min(rows.top, row);
            rows.bottom = row + 1;
        }
    }
    if (isEmpty(rows) || pixelsOf(rows) > kMostKeptPixels) {
        return {};
    }
    return rows;
}

} // namespace ddraw
