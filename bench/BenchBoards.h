// Boards of any size for the benchmarks, kept within the launcher line so a landing never
// restarts the level: rows hanging from the ceiling at packing distance and growing sideways,
// or bubbles scattered at a fixed average density over an area that grows with their number.
#pragma once

#include "game/Board.h"

// Share of the bubbles that take colour 0; the rest spread evenly over colours 1..3. Above half,
// colour 0 forms one group that spans most of the board.
void fillHanging(Board& board, int count, float dominantShare, unsigned seed);
void fillScattered(Board& board, int count, float dominantShare, unsigned seed);

// Where row 6 of the hanging layout has a bubble: every even column at y = 362.
constexpr float kHangingBottomRowY = 362.0f;
