#include "KeptLayer.h"

#include "coredll/user/Rects.h"

#include <cstdint>

namespace ddraw {
namespace {

using coredll::sameRect;

// A fill and one picture cost about what copying them back does.
constexpr std::size_t kLeastKept = 3;
// Beyond this the kept pixels no longer sit in the processor's caches, and copying them back
// costs as much as composing the draws again.
constexpr std::int64_t kMostKeptPixels = std::int64_t{1} << 20;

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
    const bool steady =
        common == previousCommon && common >= kLeastKept && pixelsOf(region) <= kMostKeptPixels;
    if (steady && common > keptCount) {
        result.toKeep = common;
    }
    previous = draws;
    previousRegion = region;
    previousCommon = common;
    return result;
}

} // namespace ddraw
