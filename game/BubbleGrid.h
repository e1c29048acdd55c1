// A spatial index over some of a board's bubbles, so that a search looks only at what lies near
// a point instead of walking the whole board for every member it visits.
//
// Bubbles at exactly the same centre form one site: every distance test gives the same answer for
// all of them, so a search tests the site once, however many bubbles are piled on it. Sites are
// keyed by 66-unit square cells, wide enough for both the touching distance and the cluster reach,
// and the cells are hashed into buckets; a query visits the buckets of the 3 x 3 cells around a
// point and the caller applies its own exact distance test, so a bucket collision only costs
// time. A search takes a site out of the grid once it has dealt with it, and no later query looks
// at it again: a search costs about as much as the sites it finds, whatever the overlap.
//
// A coordinate that lies beyond +-2^31 is its own cell: floats that large are at least 128 apart
// from every other value, so such a bubble reaches only bubbles with that very coordinate. A
// bubble whose centre is not finite reaches nothing and is not indexed at all.
#pragma once

#include "game/Bubble.h"
#include "game/BubbleList.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class BubbleGrid {
  public:
    static constexpr std::uint32_t kNoSite = 0xFFFFFFFFu;

    struct Site {
        std::pair<float, float> centre;
        // The site's bubbles are storage.sorted[firstMember] on, in board order.
        std::uint32_t firstMember;
        std::uint32_t memberCount;
    };
    // The memory a grid works in. A caller keeps it from one search to the next: freshly
    // allocated, a big board's grid lands on new pages every time and pays a page fault for
    // every few kilobytes.
    struct Storage {
        struct Placed {
            std::pair<float, float> centre;
            std::uint32_t index;
            std::uint32_t bucket;
        };
        std::vector<Placed> placed;
        std::vector<Placed> sorted;
        std::vector<Site> sites;
        std::vector<std::uint32_t> siteOfIndex;
        // Bucket b's bubbles are sorted[bucketStart[b]] up to sorted[bucketStart[b + 1]]; its
        // sites still in the grid are live[bucketStart[b]] up to live[liveEnd[b]].
        std::vector<std::uint32_t> bucketStart;
        std::vector<std::uint32_t> liveEnd;
        std::vector<std::uint32_t> live;
    };

    // Indexes, by their position in list, the bubbles for which keep(bubble, index) is true; keep
    // is called once for every bubble, in list order, so a search can do its own per-bubble work
    // in the same walk. Lives in storage, which must outlive the grid and serve no other grid
    // meanwhile.
    template <class Keep> BubbleGrid(const BubbleList& list, Keep keep, Storage& storage);

    std::size_t siteCount() const { return storage.sites.size(); }
    // The site of the bubble at a list position, kNoSite for one that is not indexed.
    std::uint32_t siteOf(std::size_t index) const { return storage.siteOfIndex[index]; }
    const Site& site(std::uint32_t id) const { return storage.sites[id]; }
    // The site's bubbles; each one's index is its position in the list.
    const Storage::Placed* membersOf(const Site& site) const {
        return storage.sorted.data() + site.firstMember;
    }

    // Calls take(siteId, centre) for every site still in the grid that can lie within 66 units of
    // position, and for some that do not; a site for which take returns true leaves the grid.
    template <class Take> void takeNear(std::pair<float, float> position, Take take);

  private:
    struct Cell {
        std::int64_t x;
        std::int64_t y;
    };
    static constexpr int kNeighbourhood = 9;

    static bool isFinite(std::pair<float, float> position);
    static Cell cellOf(std::pair<float, float> position);
    std::uint32_t bucketOf(Cell cell) const;
    // The distinct buckets of the cells around position that can hold a bubble within 66 units
    // of it; returns how many were written.
    int neighbourBuckets(std::pair<float, float> position,
                         std::uint32_t (&buckets)[kNeighbourhood]) const;
    void sizeBuckets(std::size_t count);
    void build(std::size_t listSize);
    void groupSites();

    std::uint32_t bucketMask = 0;
    Storage& storage;
};

template <class Keep>
BubbleGrid::BubbleGrid(const BubbleList& list, Keep keep, Storage& storage) : storage(storage) {
    sizeBuckets(list.size());
    std::vector<Storage::Placed>& placed = storage.placed;
    placed.clear();
    for (std::size_t index = 0; index < list.size(); ++index) {
        const Bubble* bubble = list[index];
        if (!keep(bubble, index)) {
            continue;
        }
        const std::pair<float, float> centre = bubble->position();
        if (isFinite(centre)) {
            placed.push_back({centre, static_cast<std::uint32_t>(index), bucketOf(cellOf(centre))});
        }
    }
    build(list.size());
}

template <class Take> void BubbleGrid::takeNear(std::pair<float, float> position, Take take) {
    if (!isFinite(position)) {
        return;
    }
    std::uint32_t buckets[kNeighbourhood];
    const int count = neighbourBuckets(position, buckets);
    for (int i = 0; i < count; ++i) {
        // Sites that stay are packed to the front of the bucket's range.
        std::uint32_t* const begin = storage.live.data() + storage.bucketStart[buckets[i]];
        std::uint32_t* const end = storage.live.data() + storage.liveEnd[buckets[i]];
        std::uint32_t* kept = begin;
        for (const std::uint32_t* id = begin; id != end; ++id) {
            if (!take(*id, storage.sites[*id].centre)) {
                *kept++ = *id;
            }
        }
        storage.liveEnd[buckets[i]] = static_cast<std::uint32_t>(kept - storage.live.data());
    }
}
