#include "tools/level/LevelWarnings.h"

#include "game/Board.h"
#include "game/Field.h"
#include "game/Searches.h"
#include "tools/level/Shown.h"

#include <cmath>
#include <utility>

namespace level_tool {
namespace {

// Bubbles that merely touch, or overlap by a sliver as a packed level's rows do, look fine; an
// overlap of more than two board units, about a pixel on the handheld's 240-pixel screen, shows.
constexpr float kVisibleOverlap = 2.0f;
constexpr float kOverlapDistance = 2.0f * kBubbleRadius - kVisibleOverlap;

float squaredDistance(std::pair<float, float> a, std::pair<float, float> b) {
    const float dx = a.first - b.first;
    const float dy = a.second - b.second;
    return dx * dx + dy * dy;
}

bool reachesOutside(std::pair<float, float> centre) {
    auto [x, y] = centre;
    return x - kBubbleRadius < 0.0f || x + kBubbleRadius > kFieldSize || y - kBubbleRadius < 0.0f ||
           y + kBubbleRadius > kFieldSize;
}

// The first earlier bubble that this one visibly overlaps, as a warning; empty when none.
std::string overlapWith(const Board& board, std::size_t index,
                        const std::vector<int>& lineOfBubble) {
    const std::pair<float, float> centre = board.bubbles()[index]->position();
    for (std::size_t other = 0; other < index; ++other) {
        float squared = squaredDistance(centre, board.bubbles()[other]->position());
        if (squared < kOverlapDistance * kOverlapDistance) {
            float apart = static_cast<float>(std::sqrt(static_cast<double>(squared)));
            return "overlaps the bubble of line " + std::to_string(lineOfBubble[other]) +
                   " (their centres are " + shownNumber(apart) + " apart, a bubble is " +
                   shownNumber(2.0f * kBubbleRadius) + " wide)";
        }
    }
    return {};
}

} // namespace

std::vector<LevelWarning> levelWarnings(const Board& board, const std::vector<int>& lineOfBubble) {
    std::vector<LevelWarning> warnings;
    // In board order, as the game walks it when a group falls.
    const BubbleList supported = findSupported(board);
    auto nextSupported = supported.begin();
    for (std::size_t index = 0; index < board.bubbles().size(); ++index) {
        const Bubble* bubble = board.bubbles()[index];
        bool held = nextSupported != supported.end() && *nextSupported == bubble;
        nextSupported += held ? 1 : 0;
        if (bubble == board.loaded()) {
            continue;
        }
        const int line = lineOfBubble[index];
        std::string overlap = overlapWith(board, index, lineOfBubble);
        if (!overlap.empty()) {
            warnings.push_back({line, overlap});
        }
        if (reachesOutside(bubble->position())) {
            warnings.push_back({line, "reaches outside the field (0 to " + shownNumber(kFieldSize) +
                                          " each way, a bubble's radius is " +
                                          shownNumber(kBubbleRadius) + ")"});
        }
        if (bubble->position().second > kLauncherLine) {
            warnings.push_back({line, "lies below the launcher line (y above " +
                                          shownNumber(kLauncherLine) +
                                          "): the first shot that lands against a bubble "
                                          "restarts the level"});
        }
        if (!held) {
            warnings.push_back({line, "nothing holds it to the ceiling: it falls as soon as the "
                                      "first group of three or more falls"});
        }
    }
    return warnings;
}

} // namespace level_tool
