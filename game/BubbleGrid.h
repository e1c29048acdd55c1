// A spatial index over some of a board's bubbles, so that a search looks only at the bubbles near
// a point instead of walking the whole board for every member it visits. Bubbles are keyed by
// 66-unit square cells, wide enough for both the touching distance and the cluster reach, and the
// cells are hashed into buckets; a query visits the buckets of the 3 x 3 cells around a point and
// the caller applies its own exact distance test, so a bucket collision only costs time.
// A bubble with a coordinate that is not finite or lies beyond +-2^31 goes into an overflow list:
// floats that large are at least 128 apart from every in-range value, so such a bubble can only
// ever reach another overflow bubble, and those are compared with each other directly.
#pragma once

#include "game/Bubble.h"
#include "game/BubbleList.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class BubbleGrid {
  public:
    // Indexes, by their position in list, the bubbles for which keep(bubble) is true.
    template <class Keep> BubbleGrid(const BubbleList& list, Keep keep);

    // Calls visit(index) once for every indexed bubble that can lie within 66 units of position,
    // and for some that do not.
    template <class Visit> void forEachNear(std::pair<float, float> position, Visit visit) const;

  private:
    struct Cell {
        std::int32_t x;
        std::int32_t y;
    };
    static constexpr int kNeighbourhood = 9;

    static bool inRange(std::pair<float, float> position);
    static Cell cellOf(std::pair<float, float> position);
    std::size_t bucketOf(Cell cell) const;
    // The distinct buckets of the 3 x 3 cells around cell; returns how many were written.
    int neighbourBuckets(Cell cell, std::size_t (&buckets)[kNeighbourhood]) const;
    void build(const std::vector<std::size_t>& indexed, const std::vector<Cell>& cells);

    std::size_t bucketMask = 0;
    // Bucket b holds entries[bucketStart[b]] up to entries[bucketStart[b + 1]].
    std::vector<std::size_t> bucketStart;
    std::vector<std::size_t> entries;
    std::vector<std::size_t> overflow;
};

template <class Keep> BubbleGrid::BubbleGrid(const BubbleList& list, Keep keep) {
    std::vector<std::size_t> indexed;
    std::vector<Cell> cells;
    for (std::size_t index = 0; index < list.size(); ++index) {
        const Bubble* bubble = list[index];
        if (!keep(bubble))
            continue;
        if (!inRange(bubble->position())) {
            overflow.push_back(index);
            continue;
        }
        indexed.push_back(index);
        cells.push_back(cellOf(bubble->position()));
    }
    build(indexed, cells);
}

template <class Visit>
void BubbleGrid::forEachNear(std::pair<float, float> position, Visit visit) const {
    if (!inRange(position)) {
        for (std::size_t index : overflow)
            visit(index);
        return;
    }
    std::size_t buckets[kNeighbourhood];
    const int count = neighbourBuckets(cellOf(position), buckets);
    for (int i = 0; i < count; ++i)
        for (std::size_t k = bucketStart[buckets[i]]; k < bucketStart[buckets[i] + 1]; ++k)
            visit(entries[k]);
}
