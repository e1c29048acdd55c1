/*
 * Answers contact, cluster and support queries straight from a Board without changing it. Contacts
 * and support rest on touches, while clusters use a slightly wider reach and matching colours.
 * Contacts come out in board order, clusters in the order they are discovered.
 */
#include "tests/game/SearchesOracle.h"

namespace oracle {
namespace {
// The squared limit is about 65.58 between centres, so bubbles 65 apart (4225) are in reach though
// they do not touch. Whether either is falling plays no part.
bool withinClusterReach(const Bubble* a, const Bubble* b) {
    const float dx = a->position().first - b->position().first;
    const float dy = a->position().second - b->position().second;
    return dx * dx + dy * dy <= 4300.8f;
}

bool touchedByAny(const BubbleList& set, const Bubble* bubble) {
    for (const Bubble* member : set) {
        if (member->touches(bubble)) {
            return true;
        }
    }
    return false;
}
} // namespace

std::optional<BubbleList> findContacts(const Board& board, const Bubble* bubble) {
    BubbleList contacts;
    for (Bubble* other : board.bubbles()) {
        if (bubble != nullptr && bubble->touches(other)) {
            contacts.append(other);
        }
    }
    return contacts.empty() ? std::nullopt : std::optional<BubbleList>(contacts);
}

std::optional<BubbleList> findCluster(const Board& board, const Bubble* start) {
    if (start == nullptr) {
        return std::nullopt;
    }
    BubbleList cluster;
    cluster.append(const_cast<Bubble*>(start));
    // The list grows during this walk, so its size is read again each round and bubbles appended
    // below get their own neighbours searched later.
    for (std::size_t visited = 0; visited < cluster.size(); ++visited) {
        const Bubble* member = cluster[visited];
        for (Bubble* b : board.bubbles()) {
            if (b == member || b->color() != start->color()) {
                continue;
            }
            if (!withinClusterReach(member, b) || cluster.contains(b)) {
                continue;
            }
            cluster.append(b);
        }
    }
    if (cluster.size() < 3) {
        return std::nullopt;
    }
    return cluster;
}

BubbleList findSupported(const Board& board) {
    BubbleList set;
    for (Bubble* b : board.bubbles()) {
        if (b->position().second <= 32.0f) {
            set.append(b);
        }
    }
    bool added = true;
    // A bubble listed before the one that holds it can be missed in one pass and caught in the
    // next; a pass that adds nothing ends the loop.
    while (added) {
        added = false;
        for (Bubble* b : board.bubbles()) {
            if (!set.contains(b) && touchedByAny(set, b)) {
                set.append(b);
                added = true;
            }
        }
    }
    return set;
}
} // namespace oracle
