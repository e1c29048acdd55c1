// What will surprise a player about the field a level gives, worked out with the game's own board
// and searches.
#pragma once

#include <string>
#include <vector>

class Board;

namespace level_tool {

struct LevelWarning {
    int line = 0; // of the bubble's entry
    std::string text;
};

// For each of the level's bubbles, in board order (the launcher's is not the level's): a visible
// overlap with an earlier bubble, a picture reaching outside the field, a centre below the
// launcher line, no hold on the ceiling. lineOfBubble gives each bubble's line.
std::vector<LevelWarning> levelWarnings(const Board& board, const std::vector<int>& lineOfBubble);

} // namespace level_tool
