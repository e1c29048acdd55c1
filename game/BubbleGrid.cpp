#include "game/BubbleGrid.h"

#include "game/Bubble.h"

#include <algorithm>
#include <cmath>

namespace {
// Cells are 66 units wide: at least the cluster reach (about 65.58) and the touching distance
// (64), so everything within reach of a point lies in its own or a neighbouring cell.
constexpr double kCellsPerUnit = 1.0 / 66.0;
// Beyond this magnitude cell numbers would not fit and floats are too coarse to matter.
constexpr float kRangeLimit = 2147483648.0f;

bool coordinateInRange(float value) {
    return std::isfinite(value) && std::fabs(value) < kRangeLimit;
}
} // namespace

bool BubbleGrid::inRange(std::pair<float, float> position) {
    return coordinateInRange(position.first) && coordinateInRange(position.second);
}

// Only called for in-range positions, whose cell numbers stay far inside 32 bits.
BubbleGrid::Cell BubbleGrid::cellOf(std::pair<float, float> position) {
    return {static_cast<std::int32_t>(std::floor(position.first * kCellsPerUnit)),
            static_cast<std::int32_t>(std::floor(position.second * kCellsPerUnit))};
}

// Neighbouring cells differ in the low bits of their numbers only; the finishing mix spreads
// them over every bucket.
std::uint32_t BubbleGrid::bucketOf(Cell cell) const {
    std::uint32_t hash =
        static_cast<std::uint32_t>(cell.x) * 0x9E3779B1u + static_cast<std::uint32_t>(cell.y);
    hash ^= hash >> 16;
    hash *= 0x85EBCA6Bu;
    hash ^= hash >> 13;
    hash *= 0xC2B2AE35u;
    hash ^= hash >> 16;
    return hash & bucketMask;
}

int BubbleGrid::neighbourBuckets(Cell cell, std::uint32_t (&buckets)[kNeighbourhood]) const {
    int count = 0;
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            const std::uint32_t bucket = bucketOf({cell.x + dx, cell.y + dy});
            // Two cells may share a bucket; visiting it twice would report its bubbles twice.
            if (std::find(buckets, buckets + count, bucket) == buckets + count)
                buckets[count++] = bucket;
        }
    }
    return count;
}

// Two to four buckets per bubble, few collisions: a power of two, so a bucket is the hash's low
// bits.
void BubbleGrid::sizeBuckets(std::size_t count) {
    std::uint32_t bucketCount = 1;
    while (bucketCount < 2 * count && bucketCount < (1u << 31))
        bucketCount *= 2;
    bucketMask = bucketCount - 1;
}

void BubbleGrid::build() {
    // Counting sort into buckets, keeping board order within each. Counts go two places up so
    // that after the prefix sums bucketStart[b + 1] is where bucket b begins; placing the entries
    // moves it on to where bucket b ends, which is where bucket b + 1 begins.
    std::vector<std::uint32_t>& bucketStart = storage.bucketStart;
    const std::size_t bucketCount = std::size_t{bucketMask} + 1;
    bucketStart.assign(bucketCount + 2, 0);
    for (const Entry& p : storage.placed)
        ++bucketStart[p.bucket + 2];
    for (std::size_t b = 2; b < bucketStart.size(); ++b)
        bucketStart[b] += bucketStart[b - 1];
    storage.entries.resize(storage.placed.size());
    for (const Entry& p : storage.placed)
        storage.entries[bucketStart[p.bucket + 1]++] = p;
}
