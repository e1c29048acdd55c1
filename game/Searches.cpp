#include "game/Searches.h"

#include "game/BubbleGrid.h"

#include <algorithm>
#include <vector>

namespace {
// Squared reach of a same-colour group: a little beyond touching, so near neighbours still count.
constexpr float kClusterReachSquared = 4300.8f;
constexpr std::size_t kSmallestCluster = 3;
constexpr float kCeilingLine = 32.0f;

bool withinClusterReach(const Bubble* a, const Bubble* b) {
    const float dx = a->position().first - b->position().first;
    const float dy = a->position().second - b->position().second;
    return dx * dx + dy * dy <= kClusterReachSquared;
}

// One flag per board position: membership in O(1) where a list walk would make the searches
// quadratic.
using MemberFlags = std::vector<unsigned char>;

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
    const BubbleGrid sameColor(bubbles, [color](const Bubble* b) { return b->color() == color; });
    MemberFlags inCluster(bubbles.size(), 0);
    flagIfOnBoard(bubbles, start, inCluster);
    BubbleList cluster;
    // Every bubble is created mutable by the Board; the search itself changes none.
    cluster.append(const_cast<Bubble*>(start));
    std::vector<std::size_t> found;
    // Members appended during the walk are visited too. Each member takes on its new neighbours
    // in board order, exactly as a walk over the whole board would meet them.
    for (std::size_t visited = 0; visited < cluster.size(); ++visited) {
        const Bubble* member = cluster[visited];
        found.clear();
        sameColor.forEachNear(member->position(), [&](std::size_t index) {
            const Bubble* candidate = bubbles[index];
            if (candidate != member && !inCluster[index] && withinClusterReach(member, candidate))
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
    MemberFlags supported(bubbles.size(), 0);
    std::vector<std::size_t> pending;
    for (std::size_t index = 0; index < bubbles.size(); ++index) {
        if (bubbles[index]->position().second <= kCeilingLine) {
            supported[index] = 1;
            pending.push_back(index);
        }
    }
    const BubbleGrid resting(bubbles, [](const Bubble* b) { return !b->isFalling(); });
    while (!pending.empty()) {
        const Bubble* member = bubbles[pending.back()];
        pending.pop_back();
        resting.forEachNear(member->position(), [&](std::size_t index) {
            if (!supported[index] && member->touches(bubbles[index])) {
                supported[index] = 1;
                pending.push_back(index);
            }
        });
    }
    BubbleList result;
    for (std::size_t index = 0; index < bubbles.size(); ++index)
        if (supported[index])
            result.append(bubbles[index]);
    return result;
}
