#include "bench/BenchBoards.h"

#include <algorithm>
#include <random>

namespace {
constexpr int kHangingRows = 7;
constexpr float kColumnStep = 64.0f;
// A little under 64 * sin 60 degrees, so neighbours in adjacent rows touch.
constexpr float kRowStep = 55.0f;
constexpr float kCeiling = 32.0f;
constexpr float kLowestCentre = 440.0f;
// One bubble per two bubble-diameter squares on average.
constexpr float kAreaPerBubble = 2.0f * 64.0f * 64.0f;

int pickColor(std::mt19937& random, float dominantShare) {
    if (std::uniform_real_distribution<float>(0, 1)(random) < dominantShare) {
        return 0;
    }
    return std::uniform_int_distribution<int>(1, 3)(random);
}
} // namespace

void fillHanging(Board& board, int count, float dominantShare, unsigned seed) {
    std::mt19937 random(seed);
    for (int i = 0; i < count; ++i) {
        const int row = i % kHangingRows;
        const int column = i / kHangingRows;
        const float x = 32.0f + kColumnStep * static_cast<float>(column) + (row % 2 ? 32.0f : 0.0f);
        const float y = kCeiling + kRowStep * static_cast<float>(row);
        board.addBubble(pickColor(random, dominantShare), x, y);
    }
}

void fillScattered(Board& board, int count, float dominantShare, unsigned seed) {
    std::mt19937 random(seed);
    const float width = static_cast<float>(count) * kAreaPerBubble / (kLowestCentre - kCeiling);
    std::uniform_real_distribution<float> across(32.0f, 32.0f + width);
    // Starting a little above the ceiling puts about one bubble in twenty on it, to hang from.
    std::uniform_real_distribution<float> down(kCeiling - 20.0f, kLowestCentre);
    for (int i = 0; i < count; ++i) {
        const int color = pickColor(random, dominantShare);
        const float x = across(random);
        board.addBubble(color, x, std::max(kCeiling, down(random)));
    }
}
