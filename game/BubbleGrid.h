// A spatial index over some of a board's bubbles, so that a search looks only at the bubbles near
// a point instead of walking the whole board for every member it visits. Bubbles are keyed by
// 66-unit square cells, wide enough for both the touching distance and the cluster reach, and the
// cells are hashed into buckets; a query visits the buckets of the 3 x 3 cells around a point and
// the caller applies its own exact distance test, so a bucket collision only costs time. Each
// entry carries the bubble's centre, so a query reads one contiguous run per bucket.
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
    // 32-bit fields keep a 5,000-bubble grid small enough to stay in cache.
    struct Entry {
        std::pair<float, float> centre;
        std::uint32_t index;
        std::uint32_t bucket;
    };
    // The memory a grid works in. A caller keeps it from one search to the next: freshly
    // allocated, a big board's grid lands on new pages every time and pays a page fault for
    // every few kilobytes.
    struct Storage {
        // Bucket b holds entries[bucketStart[b]] up to entries[bucketStart[b + 1]].
        std::vector<std::uint32_t> bucketStart;
        std::vector<Entry> entries;
        std::vector<Entry> overflow;
        std::vector<Entry> placed;
    };

    // Indexes, by their position in list, the bubbles for which keep(bubble, index) is true; keep
    // is called once for every bubble, in list order, so a search can do its own per-bubble work
    // in the same walk. Lives in storage, which must outlive the grid and serve no other grid
    // meanwhile.
    template <class Keep> BubbleGrid(const BubbleList& list, Keep keep, Storage& storage);

    // Calls visit(index, centre) once for every indexed bubble that can lie within 66 units of
    // position, and for some that do not.
    template <class Visit> void forEachNear(std::pair<float, float> position, Visit visit) const;

  private:
    struct Cell {
        std::int32_t x;
        std::int32_t y;
    };
    static constexpr int kNeighbourhood = 9;

    static bool inRange(std::pair<float, float> position);
    static Cell cellOf(std::pair<float, float> position);
    std::uint32_t bucketOf(Cell cell) const;
    // The distinct buckets of the 3 x 3 cells around cell; returns how many were written.
    int neighbourBuckets(Cell cell, std::uint32_t (&buckets)[kNeighbourhood]) const;
    void sizeBuckets(std::size_t count);
    void build();

    std::uint32_t bucketMask = 0;
    Storage& storage;
};

template <class Keep>
BubbleGrid::BubbleGrid(const BubbleList& list, Keep keep, Storage& storage) : storage(storage) {
    sizeBuckets(list.size());
    std::vector<Entry>& placed = storage.placed;
    std::vector<Entry>& overflow = storage.overflow;
    placed.clear();
    overflow.clear();
    for (std::size_t index = 0; index < list.size(); ++index) {
        const Bubble* bubble = list[index];
        if (!keep(bubble, index))
            continue;
        const std::pair<float, float> centre = bubble->position();
        const auto slot = static_cast<std::uint32_t>(index);
        if (inRange(centre))
            placed.push_back({centre, slot, bucketOf(cellOf(centre))});
        else
            overflow.push_back({centre, slot, 0});
    }
    build();
}

template <class Visit>
void BubbleGrid::forEachNear(std::pair<float, float> position, Visit visit) const {
    if (!inRange(position)) {
        for (const Entry& entry : storage.overflow)
            visit(std::size_t{entry.index}, entry.centre);
        return;
    }
    std::uint32_t buckets[kNeighbourhood];
    const int count = neighbourBuckets(cellOf(position), buckets);
    for (int i = 0; i < count; ++i) {
        const Entry* entry = storage.entries.data() + storage.bucketStart[buckets[i]];
        const Entry* end = storage.entries.data() + storage.bucketStart[buckets[i] + 1];
        for (; entry != end; ++entry)
            visit(std::size_t{entry->index}, entry->centre);
    }
}
