// Finds "Level-<n>.txt" beside the running program, reads it whole and fills the board from it.
// A file that cannot be read leaves the board as it was.
#pragma once

#include <cstdint>
#include <memory>

class Board;

// The largest level file that is read, in bytes; a larger one counts as unreadable. A field of
// 512 x 512 units holds some 60 bubbles without overlap, a few kilobytes of entries, and the
// shipped level is under 3 KB, so no real level comes near. A file of this size read again in
// every frame (no valid entry leaves the board empty), or a board of the most bubbles it can hold
// (one per 16 bytes), leaves a frame a quarter of its 40 ms or less (bench/LevelFile_bench.cpp).
constexpr std::uint32_t kLargestLevelFile = 32 * 1024;

void loadLevel(Board* board, int level);

// The zeroed buffer that a level file of size bytes is read into, as 16-bit text: room for every
// byte and at least one zero unit after them, also for an odd size. Null for a size above
// kLargestLevelFile (nothing is allocated) or when there is no memory for it.
std::unique_ptr<char16_t[]> newLevelText(std::uint32_t size);
