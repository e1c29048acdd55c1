// Finds "Level-<n>.txt" beside the running program, reads it whole and fills the board from it.
// A file that cannot be read leaves the board as it was.
#pragma once

class Board;

void loadLevel(Board* board, int level);
