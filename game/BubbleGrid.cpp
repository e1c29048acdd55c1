#include "game/BubbleGrid.h"

#include "game/Bubble.h"

#include <algorithm>
#include <cmath>

namespace {
// At least the cluster reach (about 65.58) and the touching distance (64), so everything within
// reach of a point lies in its own or a neighbouring cell.
constexpr double kCellSize = 66.0;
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
    return {static_cast<std::int32_t>(std::floor(position.first / kCellSize)),
            static_cast<std::int32_t>(std::floor(position.second / kCellSize))};
}

std::size_t BubbleGrid::bucketOf(Cell cell) const {
    std::uint32_t hash = static_cast<std::uint32_t>(cell.x) * 0x9E3779B1u ^
                         static_cast<std::uint32_t>(cell.y) * 0x85EBCA77u;
    hash ^= hash >> 15;
    return hash & bucketMask;
}

int BubbleGrid::neighbourBuckets(Cell cell, std::size_t (&buckets)[kNeighbourhood]) const {
    int count = 0;
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            const std::size_t bucket = bucketOf({cell.x + dx, cell.y + dy});
            // Two cells may share a bucket; visiting it twice would report its bubbles twice.
            if (std::find(buckets, buckets + count, bucket) == buckets + count)
                buckets[count++] = bucket;
        }
    }
    return count;
}

void BubbleGrid::build(const std::vector<std::size_t>& indexed, const std::vector<Cell>& cells) {
    std::size_t bucketCount = 1;
    while (bucketCount < 2 * indexed.size())
        bucketCount *= 2;
    bucketMask = bucketCount - 1;
    bucketStart.assign(bucketCount + 1, 0);
    std::vector<std::size_t> bucketOfEntry(indexed.size());
    for (std::size_t i = 0; i < indexed.size(); ++i) {
        bucketOfEntry[i] = bucketOf(cells[i]);
        ++bucketStart[bucketOfEntry[i] + 1];
    }
    for (std::size_t b = 0; b < bucketCount; ++b)
        bucketStart[b + 1] += bucketStart[b];
    // Counting sort into buckets; each bucket keeps its bubbles in board order.
    std::vector<std::size_t> fill(bucketStart.begin(), bucketStart.end() - 1);
    entries.resize(indexed.size());
    for (std::size_t i = 0; i < indexed.size(); ++i)
        entries[fill[bucketOfEntry[i]]++] = indexed[i];
}
