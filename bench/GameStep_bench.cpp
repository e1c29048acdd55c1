// The game step's cost on a full field: one shot from the launcher until it lands, its cluster
// and everything unsupported released (the landing frame carries the searches).
#include "app/AimControl.h"
#include "device/Feedback.h"
#include "game/Board.h"
#include "game/Game.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Six offset rows of seven, colours mixed so that the shot completes a cluster.
std::u16string fullField() {
    std::u16string text;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 7; ++column) {
            const int x = 64 + column * 64 + (row % 2) * 32;
            const int y = 32 + row * 56;
            const int color = (column + row) % 3 == 0 ? 1 : 2 + (column % 5);
            std::string entry = "B " + std::to_string(x) + " " + std::to_string(y) + " " +
                                std::to_string(color) + ";";
            text.append(entry.begin(), entry.end());
        }
    }
    return text;
}

void shotAcrossAFullField(benchmark::State& state) {
    const std::u16string level = fullField();
    Board board;
    AimControl aim;
    Feedback feedback;
    Game game(&board, &aim, &feedback);
    int frames = 0;
    for (auto _ : state) {
        board.parseLevel(level.c_str());
        aim.setAngle(-7);
        aim.requestFire();
        do {
            game.step(0.04f);
            ++frames;
        } while (board.flying() != nullptr);
        benchmark::DoNotOptimize(board.bubbleCount());
    }
    state.counters["frames/shot"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(shotAcrossAFullField);

} // namespace

BENCHMARK_MAIN();
