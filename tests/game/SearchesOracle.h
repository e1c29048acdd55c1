// The searches written as plainly as they are defined: one walk of the whole board per member,
// membership by list walks, support by repeated passes. Slow, and obviously right, so the fast
// searches are checked against them.
#pragma once

#include "game/Board.h"
#include "game/BubbleList.h"

#include <optional>

namespace oracle {
std::optional<BubbleList> findContacts(const Board& board, const Bubble* bubble);
std::optional<BubbleList> findCluster(const Board& board, const Bubble* start);
BubbleList findSupported(const Board& board);
} // namespace oracle
