// The searches the game step runs when a flying bubble comes to rest. Each result is a new list
// that the caller owns; std::nullopt means "none", which is not the same as an empty list.
#pragma once

#include "game/Board.h"
#include "game/BubbleList.h"

#include <optional>

bool contains(const BubbleList& list, const Bubble* bubble);
// Every bubble that bubble touches, in board order; none when there is none.
std::optional<BubbleList> findContacts(const Board& board, const Bubble* bubble);
// The same-colour group around start (start first, then in order found); none below 3 bubbles.
std::optional<BubbleList> findCluster(const Board& board, const Bubble* start);
// Every bubble held by the ceiling, directly or through touching bubbles; always a list, in board
// order, so that a caller walking the board can test membership as it goes.
BubbleList findSupported(const Board& board);
