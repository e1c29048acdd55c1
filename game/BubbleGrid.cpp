#include "game/BubbleGrid.h"

#include "game/Bubble.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Cells are 66 units wide: at least the cluster reach (about 65.58) and the touching distance
// (64), so everything within reach of a point lies in its own or a neighbouring cell.
constexpr double kCellsPerUnit = 1.0 / 66.0;
// Beyond this magnitude cell numbers would not fit and floats are too coarse to matter.
constexpr float kRangeLimit = 2147483648.0f;
// Cell numbers of coordinates beyond the range limit: the float's bits, clear of every in-range
// cell number (those stay within +-2^26).
constexpr std::int64_t kOutOfRangeCells = std::int64_t{1} << 40;

bool inRange(float value) {
    return std::fabs(value) < kRangeLimit;
}

std::int64_t cellNumber(float value) {
    if (inRange(value)) {
        return static_cast<std::int64_t>(std::floor(value * kCellsPerUnit));
    }
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return kOutOfRangeCells + bits;
}

// The cell offsets to look at along one axis: the neighbours for an in-range coordinate, only its
// own cell for one beyond the range, which nothing else comes near.
int neighbourOffsets(float value, std::int64_t (&offsets)[3]) {
    if (!inRange(value)) {
        offsets[0] = 0;
        return 1;
    }
    offsets[0] = -1;
    offsets[1] = 0;
    offsets[2] = 1;
    return 3;
}

// Brings the bubbles of one position together, in board order. A bucket rarely holds more than a
// few bubbles; insertion sort keeps them in order without the buffer a stable sort would allocate.
void sortByCentre(BubbleGrid::Storage::Placed* begin, BubbleGrid::Storage::Placed* end) {
    using Placed = BubbleGrid::Storage::Placed;
    constexpr std::ptrdiff_t kFewBubbles = 16;
    if (end - begin > kFewBubbles) {
        std::sort(begin, end, [](const Placed& a, const Placed& b) {
            return a.centre < b.centre || (a.centre == b.centre && a.index < b.index);
        });
        return;
    }
    for (Placed* next = begin + 1; next < end; ++next) {
        const Placed moving = *next;
        Placed* slot = next;
        for (; slot != begin && moving.centre < (slot - 1)->centre; --slot) {
            *slot = *(slot - 1);
        }
        *slot = moving;
    }
}

bool samePosition(const BubbleGrid::Storage::Placed& a, const BubbleGrid::Storage::Placed& b) {
    return a.centre.first == b.centre.first && a.centre.second == b.centre.second;
}
} // namespace

bool BubbleGrid::isFinite(std::pair<float, float> position) {
    return std::isfinite(position.first) && std::isfinite(position.second);
}

BubbleGrid::Cell BubbleGrid::cellOf(std::pair<float, float> position) {
    return {cellNumber(position.first), cellNumber(position.second)};
}

// Neighbouring cells differ in the low bits of their numbers only; the finishing mix spreads
// them over every bucket.
std::uint32_t BubbleGrid::bucketOf(Cell cell) const {
    std::uint64_t hash = static_cast<std::uint64_t>(cell.x) * 0x9E3779B97F4A7C15u +
                         static_cast<std::uint64_t>(cell.y);
    hash ^= hash >> 31;
    hash *= 0xBF58476D1CE4E5B9u;
    hash ^= hash >> 27;
    hash *= 0x94D049BB133111EBu;
    hash ^= hash >> 31;
    return static_cast<std::uint32_t>(hash) & bucketMask;
}

int BubbleGrid::neighbourBuckets(std::pair<float, float> position,
                                 std::uint32_t (&buckets)[kNeighbourhood]) const {
    const Cell cell = cellOf(position);
    std::int64_t xOffsets[3];
    std::int64_t yOffsets[3];
    const int xCount = neighbourOffsets(position.first, xOffsets);
    const int yCount = neighbourOffsets(position.second, yOffsets);
    int count = 0;
    for (int j = 0; j < yCount; ++j) {
        for (int i = 0; i < xCount; ++i) {
            const std::uint32_t bucket = bucketOf({cell.x + xOffsets[i], cell.y + yOffsets[j]});
            // Two cells may share a bucket; visiting it twice would report its sites twice.
            if (std::find(buckets, buckets + count, bucket) == buckets + count) {
                buckets[count++] = bucket;
            }
        }
    }
    return count;
}

// Two to four buckets per bubble, few collisions: a power of two, so a bucket is the hash's low
// bits.
void BubbleGrid::sizeBuckets(std::size_t count) {
    std::uint32_t bucketCount = 1;
    while (bucketCount < 2 * count && bucketCount < (1u << 31)) {
        bucketCount *= 2;
    }
    bucketMask = bucketCount - 1;
}

void BubbleGrid::build(std::size_t listSize) {
    // Counting sort into buckets, keeping board order within each. Counts go two places up so
    // that after the prefix sums start[b + 1] is where bucket b begins; placing the entries moves
    // it on to where bucket b ends, which is where bucket b + 1 begins.
    const std::size_t bucketCount = std::size_t{bucketMask} + 1;
    std::vector<std::uint32_t>& start = storage.bucketStart;
    start.assign(bucketCount + 2, 0);
    for (const Storage::Placed& p : storage.placed) {
        ++start[p.bucket + 2];
    }
    for (std::size_t b = 2; b < start.size(); ++b) {
        start[b] += start[b - 1];
    }
    storage.sorted.resize(storage.placed.size());
    for (const Storage::Placed& p : storage.placed) {
        storage.sorted[start[p.bucket + 1]++] = p;
    }
    storage.siteOfIndex.assign(listSize, kNoSite);
    groupSites();
}

// Within each bucket, bubbles at one position become one site, its members in board order. A
// bucket's sites go to the front of its own range of the live list, so only buckets that hold
// something are visited. Works on raw arrays: this runs for every bubble of every search.
void BubbleGrid::groupSites() {
    const std::uint32_t placedCount = static_cast<std::uint32_t>(storage.sorted.size());
    const std::size_t bucketCount = std::size_t{bucketMask} + 1;
    // At most one site per bubble; trimmed to the count at the end.
    storage.sites.resize(placedCount);
    storage.live.resize(placedCount);
    // An empty bucket's range is empty: it ends where it begins.
    storage.liveEnd.assign(storage.bucketStart.begin(), storage.bucketStart.begin() + bucketCount);
    Storage::Placed* const sorted = storage.sorted.data();
    Site* const sites = storage.sites.data();
    std::uint32_t* const siteOfIndex = storage.siteOfIndex.data();
    std::uint32_t* const live = storage.live.data();
    std::uint32_t* const liveEnd = storage.liveEnd.data();
    const std::uint32_t* const start = storage.bucketStart.data();
    std::uint32_t siteCount = 0;
    for (std::uint32_t bucketBegin = 0; bucketBegin < placedCount;) {
        const std::uint32_t bucket = sorted[bucketBegin].bucket;
        const std::uint32_t bucketEnd = start[bucket + 1];
        sortByCentre(sorted + bucketBegin, sorted + bucketEnd);
        std::uint32_t nextLive = bucketBegin;
        for (std::uint32_t i = bucketBegin; i < bucketEnd; ++i) {
            if (i == bucketBegin || !samePosition(sorted[i], sorted[i - 1])) {
                live[nextLive++] = siteCount;
                sites[siteCount++] = {sorted[i].centre, i, 0};
            }
            ++sites[siteCount - 1].memberCount;
            siteOfIndex[sorted[i].index] = siteCount - 1;
        }
        liveEnd[bucket] = nextLive;
        bucketBegin = bucketEnd;
    }
    storage.sites.resize(siteCount);
}
