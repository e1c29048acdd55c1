#include "game/Searches.h"

#include "game/BubbleGrid.h"
#include "game/Field.h"

#include <algorithm>
#include <vector>

namespace {
// Squared reach of a same-colour group: a little beyond touching, so near neighbours still count.
constexpr float kClusterReachSquared = 4300.8f;
// Bubble::touches's squared distance, for two bubbles already known to be resting and distinct.
constexpr float kTouchDistanceSquared = 4096.0f;
constexpr std::size_t kSmallestCluster = 3;

// The same single-precision sum as Bubble::touches, so the results agree to the last bit.
float squaredDistance(std::pair<float, float> a, std::pair<float, float> b) {
    const float dx = a.first - b.first;
    const float dy = a.second - b.second;
    return dx * dx + dy * dy;
}

// One flag per board position or per site: membership in O(1) where a list walk would make the
// searches quadratic.
using Flags = std::vector<unsigned char>;

// Working memory of one search, kept from call to call (see BubbleGrid::Storage). Each search has
// its own, and none calls another, so no two uses overlap.
struct SearchScratch {
    BubbleGrid::Storage grid;
    Flags flags;
    Flags siteFlags;
    std::vector<std::size_t> found;
    std::vector<std::size_t> clusterIndices;
    std::vector<std::uint32_t> pending;
};
thread_local SearchScratch clusterScratch;
thread_local SearchScratch supportScratch;

// The bubble's position in the board's list, or kOffBoard.
constexpr std::size_t kOffBoard = static_cast<std::size_t>(-1);
std::size_t indexOnBoard(const BubbleList& bubbles, const Bubble* bubble) {
    for (std::size_t index = 0; index < bubbles.size(); ++index) {
        if (bubbles[index] == bubble) {
            return index;
        }
    }
    return kOffBoard;
}
} // namespace

bool contains(const BubbleList& list, const Bubble* bubble) {
    return list.contains(bubble);
}

// One pass over the board is already the least this search can do for a single bubble.
std::optional<BubbleList> findContacts(const Board& board, const Bubble* bubble) {
    if (bubble == nullptr) {
        return std::nullopt;
    }
    BubbleList contacts;
    for (Bubble* other : board.bubbles()) {
        if (bubble->touches(other)) {
            contacts.append(other);
        }
    }
    if (contacts.empty()) {
        return std::nullopt;
    }
    return contacts;
}

std::optional<BubbleList> findCluster(const Board& board, const Bubble* start) {
    if (start == nullptr) {
        return std::nullopt;
    }
    const int color = start->color();
    const BubbleList& bubbles = board.bubbles();
    SearchScratch& scratch = clusterScratch;
    BubbleGrid sameColor(
        bubbles, [color](const Bubble* b, std::size_t) { return b->color() == color; },
        scratch.grid);
    Flags& inCluster = scratch.flags;
    inCluster.assign(bubbles.size(), 0);
    Flags& siteVisited = scratch.siteFlags;
    siteVisited.assign(sameColor.siteCount(), 0);
    // Each member's position in the board's list; the start bubble may lie off the board.
    std::vector<std::size_t>& indices = scratch.clusterIndices;
    indices.assign(1, indexOnBoard(bubbles, start));
    if (indices.front() != kOffBoard) {
        inCluster[indices.front()] = 1;
    }
    BubbleList cluster;
    // Every bubble is created mutable by the Board; the search itself changes none.
    cluster.append(const_cast<Bubble*>(start));
    std::vector<std::size_t>& found = scratch.found;
    // Members appended during the walk are visited too. Each member takes on its new neighbours
    // in board order, exactly as a walk over the whole board would meet them. A site within reach
    // joins whole, so it leaves the grid; once one member on a site has looked around, every
    // later member there would find only bubbles already in the cluster.
    for (std::size_t visited = 0; visited < cluster.size(); ++visited) {
        const std::uint32_t site = indices[visited] == kOffBoard
                                       ? BubbleGrid::kNoSite
                                       : sameColor.siteOf(indices[visited]);
        if (site != BubbleGrid::kNoSite) {
            if (siteVisited[site]) {
                continue;
            }
            siteVisited[site] = 1;
        }
        const std::pair<float, float> centre = cluster[visited]->position();
        found.clear();
        sameColor.takeNear(centre, [&](std::uint32_t near, std::pair<float, float> other) {
            if (!(squaredDistance(centre, other) <= kClusterReachSquared)) {
                return false;
            }
            const BubbleGrid::Site& reached = sameColor.site(near);
            const BubbleGrid::Storage::Placed* members = sameColor.membersOf(reached);
            for (std::uint32_t i = 0; i < reached.memberCount; ++i) {
                if (!inCluster[members[i].index]) {
                    found.push_back(members[i].index);
                }
            }
            return true;
        });
        std::sort(found.begin(), found.end());
        for (std::size_t index : found) {
            inCluster[index] = 1;
            cluster.append(bubbles[index]);
            indices.push_back(index);
        }
    }
    if (cluster.size() < kSmallestCluster) {
        return std::nullopt;
    }
    return cluster;
}

// Every bubble at the ceiling line, and everything reached from a resting one through touching
// resting bubbles. A falling bubble touches nothing, so it is neither indexed nor followed. Two
// resting bubbles on one site touch, so support holds or misses a site whole.
BubbleList findSupported(const Board& board) {
    const BubbleList& bubbles = board.bubbles();
    SearchScratch& scratch = supportScratch;
    Flags& atCeiling = scratch.flags;
    atCeiling.assign(bubbles.size(), 0);
    // The ceiling's bubbles are found in the walk that builds the grid.
    const auto markAndKeepResting = [&](const Bubble* bubble, std::size_t index) {
        if (bubble->position().second <= kCeilingLine) {
            atCeiling[index] = 1;
        }
        return !bubble->isFalling();
    };
    BubbleGrid resting(bubbles, markAndKeepResting, scratch.grid);
    Flags& supported = scratch.siteFlags;
    supported.assign(resting.siteCount(), 0);
    // Sites that support has still to spread from.
    std::vector<std::uint32_t>& pending = scratch.pending;
    pending.clear();
    for (std::size_t index = 0; index < bubbles.size(); ++index) {
        const std::uint32_t site = resting.siteOf(index);
        if (atCeiling[index] && site != BubbleGrid::kNoSite && !supported[site]) {
            supported[site] = 1;
            pending.push_back(site);
        }
    }
    while (!pending.empty()) {
        const std::pair<float, float> centre = resting.site(pending.back()).centre;
        pending.pop_back();
        // A supported site has nothing left to give: it leaves the grid when next met.
        resting.takeNear(centre, [&](std::uint32_t near, std::pair<float, float> other) {
            if (supported[near]) {
                return true;
            }
            if (!(squaredDistance(centre, other) <= kTouchDistanceSquared)) {
                return false;
            }
            supported[near] = 1;
            pending.push_back(near);
            return true;
        });
    }
    BubbleList result;
    for (std::size_t index = 0; index < bubbles.size(); ++index) {
        const std::uint32_t site = resting.siteOf(index);
        if (atCeiling[index] || (site != BubbleGrid::kNoSite && supported[site])) {
            result.append(bubbles[index]);
        }
    }
    return result;
}
