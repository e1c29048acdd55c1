#include "game/Searches.h"

#include "game/BubbleGrid.h"

#include <algorithm>
#include <vector>

namespace {
// Squared reach of a same-colour group: a little beyond touching, so near neighbours still count.
constexpr float kClusterReachSquared = 4300.8f;
// Bubble::touches's squared distance, for two bubbles already known to be resting and distinct.
constexpr float kTouchDistanceSquared = 4096.0f;
constexpr std::size_t kSmallestCluster = 3;
constexpr float kCeilingLine = 32.0f;

// The same single-precision sum as Bubble::touches, so the results agree to the last bit.
float squaredDistance(std::pair<float, float> a, std::pair<float, float> b) {
    const float dx = a.first - b.first;
    const float dy = a.second - b.second;
    return dx * dx + dy * dy;
}

// One flag per board position: membership in O(1) where a list walk would make the searches
// quadratic.
using MemberFlags = std::vector<unsigned char>;

// Working memory of one search, kept from call to call (see BubbleGrid::Storage). Each search has
// its own, and none calls another, so no two uses overlap.
struct SearchScratch {
    BubbleGrid::Storage grid;
    MemberFlags flags;
    std::vector<std::size_t> found;
    std::vector<std::pair<float, float>> pending;
};
thread_local SearchScratch clusterScratch;
thread_local SearchScratch supportScratch;

void flagIfOnBoard(const BubbleList& bubbles, const Bubble* bubble, MemberFlags& flags) {
    for (std::size_t index = 0; index < bubbles.size(); ++index) {
        if (bubbles[index] == bubble) {
            flags[index] = 1;
            return;
        }
    }
}
} // namespace

bool contains(const BubbleList& list, const Bubble* bubble) {
    return list.contains(bubble);
}

// One pass over the board is already the least this search can do for a single bubble.
std::optional<BubbleList> findContacts(const Board& board, const Bubble* bubble) {
    if (bubble == nullptr)
        return std::nullopt;
    BubbleList contacts;
    for (Bubble* other : board.bubbles())
        if (bubble->touches(other))
            contacts.append(other);
    if (contacts.empty())
        return std::nullopt;
    return contacts;
}

std::optional<BubbleList> findCluster(const Board& board, const Bubble* start) {
    if (start == nullptr)
        return std::nullopt;
    const int color = start->color();
    const BubbleList& bubbles = board.bubbles();
    SearchScratch& scratch = clusterScratch;
    const BubbleGrid sameColor(
        bubbles, [color](const Bubble* b, std::size_t) { return b->color() == color; },
        scratch.grid);
    MemberFlags& inCluster = scratch.flags;
    inCluster.assign(bubbles.size(), 0);
    flagIfOnBoard(bubbles, start, inCluster);
    BubbleList cluster;
    // Every bubble is created mutable by the Board; the search itself changes none.
    cluster.append(const_cast<Bubble*>(start));
    std::vector<std::size_t>& found = scratch.found;
    // Members appended during the walk are visited too. Each member takes on its new neighbours
    // in board order, exactly as a walk over the whole board would meet them. The start bubble
    // may lie off the board, so members are compared by identity, not by index.
    for (std::size_t visited = 0; visited < cluster.size(); ++visited) {
        const Bubble* member = cluster[visited];
        const std::pair<float, float> centre = member->position();
        found.clear();
        sameColor.forEachNear(centre, [&](std::size_t index, std::pair<float, float> other) {
            if (!inCluster[index] && squaredDistance(centre, other) <= kClusterReachSquared &&
                bubbles[index] != member)
                found.push_back(index);
        });
        std::sort(found.begin(), found.end());
        for (std::size_t index : found) {
            inCluster[index] = 1;
            cluster.append(bubbles[index]);
        }
    }
    if (cluster.size() < kSmallestCluster)
        return std::nullopt;
    return cluster;
}

// Every bubble at the ceiling line, and everything reached from a resting one through touching
// resting bubbles. A falling bubble touches nothing, so it is neither indexed nor followed.
BubbleList findSupported(const Board& board) {
    const BubbleList& bubbles = board.bubbles();
    SearchScratch& scratch = supportScratch;
    MemberFlags& supported = scratch.flags;
    supported.assign(bubbles.size(), 0);
    // Centres of the members that support has still to spread from.
    std::vector<std::pair<float, float>>& pending = scratch.pending;
    pending.clear();
    // The ceiling's bubbles are found in the walk that builds the grid.
    const auto seedAndKeepResting = [&](const Bubble* bubble, std::size_t index) {
        if (bubble->position().second <= kCeilingLine) {
            supported[index] = 1;
            if (!bubble->isFalling())
                pending.push_back(bubble->position());
        }
        return !bubble->isFalling();
    };
    const BubbleGrid resting(bubbles, seedAndKeepResting, scratch.grid);
    while (!pending.empty()) {
        const std::pair<float, float> centre = pending.back();
        pending.pop_back();
        // The member itself is already flagged, so only distinct resting bubbles are tested.
        resting.forEachNear(centre, [&](std::size_t index, std::pair<float, float> other) {
            if (!supported[index] && squaredDistance(centre, other) <= kTouchDistanceSquared) {
                supported[index] = 1;
                pending.push_back(other);
            }
        });
    }
    BubbleList result;
    for (std::size_t index = 0; index < bubbles.size(); ++index)
        if (supported[index])
            result.append(bubbles[index]);
    return result;
}
