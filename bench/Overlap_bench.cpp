// Boards whose bubbles pile up, which a level file may hold in any number: one straight shot into
// N bubbles of its colour stacked on one point (all of them join its cluster), the same shot into
// N bubbles spread over the 56 points of a hanging lattice, and a shot that drops N unsupported
// bubbles lying below the field, all of which leave the board in the next step. Each is timed from
// the fire request to the end of the step that finishes it; each must stay well under a second.
#include "app/AimControl.h"
#include "bench/RatioReport.h"
#include "device/Feedback.h"
#include "game/Board.h"
#include "game/Game.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr float kFrame = 0.04f;
constexpr int kLatticeColumns = 8;
constexpr int kLatticeRows = 7;

struct Played {
    Board board;
    AimControl aim;
    Feedback feedback;
    Game game{&board, &aim, &feedback};
};

int fallingCount(const Board& board) {
    int count = 0;
    for (const Bubble* bubble : board.bubbles()) {
        count += bubble->isFalling() ? 1 : 0;
    }
    return count;
}

// Fires the launcher bubble straight up and steps until it has landed.
void shootAndLand(Played& played) {
    played.aim.setAngle(0);
    played.aim.requestFire();
    do {
        played.game.step(kFrame);
    } while (played.board.flying() != nullptr);
}

void fillPile(Board& board, int count) {
    for (int i = 0; i < count; ++i) {
        board.addBubble(0, 256.0f, 32.0f);
    }
}

// Round robin over the lattice, so neighbours in the board's list lie on different points. Colour
// 0 on the middle column's points, the shot's colour.
void fillLattice(Board& board, int count) {
    for (int i = 0; i < count; ++i) {
        const int point = i % (kLatticeColumns * kLatticeRows);
        const int row = point / kLatticeColumns;
        const int column = point % kLatticeColumns;
        const float x = 32.0f + 64.0f * static_cast<float>(column) + (row % 2 ? 32.0f : 0.0f);
        board.addBubble(column == 3 ? 0 : 1 + column % 3, x,
                        32.0f + 55.0f * static_cast<float>(row));
    }
}

// The shot completes a cluster with two ceiling bubbles; a third holds nothing, so everything
// below the field falls.
void fillBelowTheField(Board& board, int count) {
    board.addBubble(0, 256.0f, 32.0f);
    board.addBubble(0, 320.0f, 32.0f);
    board.addBubble(1, 96.0f, 32.0f);
    for (int i = 0; i < count; ++i) {
        board.addBubble(2, 256.0f, 600.0f);
    }
}

// What the shot must have done once the case's steps are over.
bool tookThePile(const Board& board, int count) {
    // The whole pile and the shot fall; the new launcher bubble stays.
    return fallingCount(board) == count + 1;
}
bool releasedTheMiddleColumn(const Board& board, int count) {
    // The middle column's lowest point and the pile above it at least.
    return fallingCount(board) > count / (kLatticeColumns * kLatticeRows);
}
bool droppedEverythingBelow(const Board& board, int) {
    // Left: the falling cluster of three, the bubble at the ceiling and the launcher bubble.
    return board.bubbleCount() == 5 && fallingCount(board) == 3;
}

struct Case {
    const char* name;
    void (*fill)(Board&, int);
    // Steps after the landing that belong to the case: the drop leaves in the next one.
    int stepsAfterLanding;
    bool (*done)(const Board&, int);
    int small;
    int large;
};
const Case kCases[] = {
    {"pile_shot", fillPile, 0, tookThePile, 10000, 100000},
    {"lattice_shot", fillLattice, 0, releasedTheMiddleColumn, 20000, 200000},
    {"drop_below_field", fillBelowTheField, 1, droppedEverythingBelow, 30000, 300000},
};

void playShot(benchmark::State& state, const Case* c, int count) {
    Played played;
    for (auto _ : state) {
        state.PauseTiming();
        played.board.clear();
        c->fill(played.board, count);
        played.board.loadNext(0);
        state.ResumeTiming();
        shootAndLand(played);
        for (int i = 0; i < c->stepsAfterLanding; ++i) {
            played.game.step(kFrame);
        }
        state.PauseTiming();
        if (!c->done(played.board, count)) {
            state.SkipWithError("the shot did not do what the case is about");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["falling"] = fallingCount(played.board);
}

std::string nameOf(const Case& c, int count) {
    return std::string(c.name) + "/" + std::to_string(count);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<BenchRatio> ratios;
    std::vector<BenchLimit> limits;
    for (const Case& c : kCases) {
        for (int count : {c.small, c.large}) {
            benchmark::RegisterBenchmark(nameOf(c, count).c_str(), playShot, &c, count)
                ->Unit(benchmark::kMillisecond);
        }
        // Ten times the bubbles: ten times the time and a little more (sorting, caches), where a
        // quadratic search takes a hundred.
        ratios.push_back(
            {std::string(c.name) + " 10x bubbles", nameOf(c, c.large), nameOf(c, c.small), 20.0});
        limits.push_back(
            {std::string(c.name) + " " + std::to_string(c.large), nameOf(c, c.large), 1.0});
    }
    return runBenchmarksWithRatios(argc, argv, ratios, limits);
}
