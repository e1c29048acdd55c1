// The contact, cluster and support searches on boards of 100, 1,000 and 5,000 bubbles, hanging
// and scattered. Colour 0 takes 60% of the bubbles, so the cluster search from a colour-0 bubble
// meets the largest group a board of that size can hold.
#include "bench/BenchBoards.h"
#include "bench/RatioReport.h"
#include "game/Searches.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr float kDominantShare = 0.6f;
const int kSizes[] = {100, 1000, 5000};

struct Layout {
    const char* name;
    void (*fill)(Board&, int, float, unsigned);
};
const Layout kLayouts[] = {{"hanging", fillHanging}, {"scattered", fillScattered}};

// A colour-0 bubble near the middle of the board's list.
const Bubble* middleOfColorZero(const Board& board) {
    for (std::size_t i = board.bubbles().size() / 2; i < board.bubbles().size(); ++i) {
        if (board.bubbles()[i]->color() == 0) {
            return board.bubbles()[i];
        }
    }
    return board.bubbles().front();
}

void contacts(benchmark::State& state, const Board& board) {
    const Bubble* query = middleOfColorZero(board);
    for (auto _ : state) {
        benchmark::DoNotOptimize(findContacts(board, query));
    }
}

void cluster(benchmark::State& state, const Board& board) {
    const Bubble* start = middleOfColorZero(board);
    std::size_t size = 0;
    for (auto _ : state) {
        const auto found = findCluster(board, start);
        size = found ? found->size() : 0;
        benchmark::DoNotOptimize(size);
    }
    state.counters["members"] = static_cast<double>(size);
}

void supported(benchmark::State& state, const Board& board) {
    std::size_t size = 0;
    for (auto _ : state) {
        size = findSupported(board).size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["members"] = static_cast<double>(size);
}

std::string nameOf(const char* search, const Layout& layout, int size) {
    return std::string(search) + "/" + layout.name + "/" + std::to_string(size);
}

} // namespace

int main(int argc, char** argv) {
    // The boards live until the program ends; benchmarks only read them.
    std::vector<BenchRatio> ratios;
    for (const Layout& layout : kLayouts) {
        for (int size : kSizes) {
            Board* board = new Board;
            layout.fill(*board, size, kDominantShare, 7);
            const struct {
                const char* name;
                void (*run)(benchmark::State&, const Board&);
            } searches[] = {{"contacts", contacts}, {"cluster", cluster}, {"supported", supported}};
            for (const auto& search : searches) {
                benchmark::RegisterBenchmark(nameOf(search.name, layout, size).c_str(), search.run,
                                             std::cref(*board))
                    ->Unit(benchmark::kMicrosecond);
            }
        }
        for (const char* search : {"contacts", "cluster", "supported"}) {
            ratios.push_back({std::string(search) + " " + layout.name + " 5000 vs 1000",
                              nameOf(search, layout, 5000), nameOf(search, layout, 1000), 7.0});
        }
    }
    return runBenchmarksWithRatios(argc, argv, ratios);
}
