#include "tools/level/LevelWarnings.h"

#include "game/Board.h"
#include "game/Field.h"
#include "game/Searches.h"
#include "render/DrawList.h"
#include "tools/level/Shown.h"

#include <cmath>
#include <optional>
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

// Every other bubble of the level that this one visibly overlaps, as a warning; empty when none.
// Each bubble names its own, so every line involved in an overlap has its warning.
std::string overlapsOf(const Board& board, std::size_t index,
                       const std::vector<int>& lineOfBubble) {
    const std::pair<float, float> centre = board.bubbles()[index]->position();
    std::vector<std::pair<int, float>> overlaps; // line, distance of the centres
    for (std::size_t other = 0; other < board.bubbles().size(); ++other) {
        const Bubble* bubble = board.bubbles()[other];
        float squared = squaredDistance(centre, bubble->position());
        if (other != index && bubble != board.loaded() &&
            squared < kOverlapDistance * kOverlapDistance) {
            overlaps.emplace_back(lineOfBubble[other],
                                  static_cast<float>(std::sqrt(static_cast<double>(squared))));
        }
    }
    const std::string wide = "a bubble is " + shownNumber(2.0f * kBubbleRadius) + " wide";
    if (overlaps.size() == 1) {
        return "overlaps the bubble of line " + std::to_string(overlaps[0].first) +
               " (their centres are " + shownNumber(overlaps[0].second) + " apart, " + wide + ")";
    }
    std::string text;
    for (const auto& [line, apart] : overlaps) {
        text += (text.empty() ? "overlaps the bubbles of lines " : ", ") + std::to_string(line) +
                " (centres " + shownNumber(apart) + " apart)";
    }
    return text.empty() ? text : text + "; " + wide;
}

// What the player misses when the level's bubbles crowd the game's draw list, and the line of the
// bubble that first crowds it; none when the list has room for everything.
std::optional<LevelWarning> crowdedDrawList(const std::vector<int>& lineOfBubble) {
    // Each frame the Scene queues the background, every bubble of the board (the level's, then
    // the launcher's) and last the far and the near aim mark; a full list takes no more.
    constexpr int kBefore = 1;
    constexpr int kRoomForAll = kBefore + 1 + 2;
    constexpr int kMostWithEverything = DrawList::kCapacity - kRoomForAll;
    const int bubbles = static_cast<int>(lineOfBubble.size());
    if (bubbles <= kMostWithEverything) {
        return std::nullopt;
    }
    const int room = DrawList::kCapacity - kBefore - bubbles; // for the launcher and the marks
    std::string missed = room >= 2   ? "the near aim mark: the player aims without it"
                         : room == 1 ? "the aim marks: the player aims without them"
                                     : "the launcher's bubble or the aim marks: the player sees "
                                       "neither what nor where they shoot";
    std::string text = std::to_string(bubbles) + " bubbles leave the game's draw list of " +
                       std::to_string(DrawList::kCapacity) + " entries no room for " + missed;
    if (room < 0) {
        text +=
            ", nor the bubbles after the " + std::to_string(DrawList::kCapacity - kBefore) + "th";
    }
    if (room > 0) {
        text += "; every shot that clears nothing adds a bubble and takes ";
        text += room >= 2 ? "the far mark next, then the launcher" : "the launcher next";
    }
    return LevelWarning{lineOfBubble[kMostWithEverything], text};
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
        std::string overlap = overlapsOf(board, index, lineOfBubble);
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
    if (std::optional<LevelWarning> crowded = crowdedDrawList(lineOfBubble)) {
        warnings.push_back(*crowded);
    }
    return warnings;
}

} // namespace level_tool
