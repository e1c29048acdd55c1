#include "game/Searches.h"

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

bool touchedByAny(const BubbleList& set, const Bubble* bubble) {
    for (const Bubble* member : set)
        if (member->touches(bubble))
            return true;
    return false;
}
} // namespace

bool contains(const BubbleList& list, const Bubble* bubble) {
    return list.contains(bubble);
}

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
    BubbleList cluster;
    // Every bubble is created mutable by the Board; the search itself changes none.
    cluster.append(const_cast<Bubble*>(start));
    // Indexed walk: members appended during the walk are visited too.
    for (std::size_t visited = 0; visited < cluster.size(); ++visited) {
        const Bubble* member = cluster[visited];
        for (Bubble* candidate : board.bubbles()) {
            if (candidate == member || candidate->color() != color)
                continue;
            if (!withinClusterReach(member, candidate) || contains(cluster, candidate))
                continue;
            cluster.append(candidate);
        }
    }
    if (cluster.size() < kSmallestCluster)
        return std::nullopt;
    return cluster;
}

BubbleList findSupported(const Board& board) {
    BubbleList supported;
    for (Bubble* bubble : board.bubbles())
        if (bubble->position().second <= kCeilingLine)
            supported.append(bubble);
    // Repeat until a pass adds nothing; a bubble added mid-pass already carries support onwards.
    bool grew = true;
    while (grew) {
        grew = false;
        for (Bubble* bubble : board.bubbles()) {
            if (contains(supported, bubble) || !touchedByAny(supported, bubble))
                continue;
            supported.append(bubble);
            grew = true;
        }
    }
    return supported;
}
