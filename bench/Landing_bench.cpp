// The game step in which a shot lands on a big board: contact search, snap-back, cluster search,
// landing, the release of a three-bubble cluster with the support search, and the game-over
// and cleared-field tests. Boards of 100, 1,000 and 5,000 bubbles, hanging and scattered.
#include "app/AimControl.h"
#include "bench/BenchBoards.h"
#include "bench/RatioReport.h"
#include "device/Feedback.h"
#include "game/Board.h"
#include "game/Game.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr float kFrame = 0.04f;
constexpr float kEvenShare = 0.25f;

struct Layout {
    const char* name;
    void (*fill)(Board&, int, float, unsigned);
};
const Layout kLayouts[] = {{"hanging", fillHanging}, {"scattered", fillScattered}};
const int kSizes[] = {100, 1000, 5000};

// Two colour-0 bubbles hang below the bottom row, right above the launcher; a colour-0 shot
// straight up touches the first in its first step and takes both with it.
void prepareShot(Board& board, const Layout& layout, int size) {
    board.clear();
    layout.fill(board, size, kEvenShare, 11);
    board.addBubble(0, 256.0f, kHangingBottomRowY + 55.0f);
    board.addBubble(0, 320.0f, kHangingBottomRowY + 55.0f);
    board.loadNext(0);
    board.fire(0.0f);
}

int fallingCount(const Board& board) {
    int count = 0;
    for (const Bubble* bubble : board.bubbles()) {
        count += bubble->isFalling() ? 1 : 0;
    }
    return count;
}

void landingStep(benchmark::State& state, Layout layout, int size) {
    Board board;
    AimControl aim;
    Feedback feedback;
    Game game(&board, &aim, &feedback);
    int released = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepareShot(board, layout, size);
        state.ResumeTiming();
        game.step(kFrame);
        state.PauseTiming();
        released = fallingCount(board);
        // Shot, two hanging bubbles and the new launcher bubble: anything else is a restart.
        if (board.flying() != nullptr || released < 3 || board.bubbleCount() != size + 4) {
            state.SkipWithError("the shot did not land and release its cluster");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["falling"] = released;
}

std::string nameOf(const Layout& layout, int size) {
    return std::string("landing/") + layout.name + "/" + std::to_string(size);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<BenchRatio> ratios;
    for (const Layout& layout : kLayouts) {
        for (int size : kSizes) {
            benchmark::RegisterBenchmark(nameOf(layout, size).c_str(), landingStep, layout, size)
                ->Unit(benchmark::kMicrosecond);
        }
        ratios.push_back({std::string("landing step ") + layout.name + " 5000 vs 1000",
                          nameOf(layout, 5000), nameOf(layout, 1000), 7.0});
    }
    return runBenchmarksWithRatios(argc, argv, ratios);
}
