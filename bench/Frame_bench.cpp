// The whole frame of the running game (tilt, game step, scene, draw-list blit, present) on the
// headless handheld at three screen sizes, against the memory floor of the same picture: filling
// the back buffer's bytes and copying the client area's bytes out of it, nothing else.
#include "bench/FrameRig.h"
#include "bench/RatioReport.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

void wholeFrame(benchmark::State& state, ScreenSize screen) {
    FrameRig rig(screen.width, screen.height);
    for (auto _ : state)
        rig.runFrame();
    state.counters["bubbles"] = rig.board.bubbleCount();
}

void memoryFloor(benchmark::State& state, ScreenSize screen) {
    int side = 0;
    int width = 0;
    int height = 0;
    {
        FrameRig rig(screen.width, screen.height);
        side = rig.backBufferSide();
        width = rig.clientWidth();
        height = rig.clientHeight();
    }
    std::vector<std::uint32_t> back(static_cast<std::size_t>(side) * side);
    std::vector<std::uint32_t> screenPixels(static_cast<std::size_t>(screen.width) * screen.height);
    for (auto _ : state) {
        std::memset(back.data(), 0, back.size() * sizeof(std::uint32_t));
        for (int y = 0; y < height; ++y)
            std::memcpy(screenPixels.data() + static_cast<std::size_t>(y) * screen.width,
                        back.data() + static_cast<std::size_t>(y) * side,
                        static_cast<std::size_t>(width) * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<BenchRatio> ratios;
    for (const ScreenSize& screen : kBenchScreens) {
        const std::string frame = "frame/" + sizeName(screen);
        const std::string floor = "memory_floor/" + sizeName(screen);
        benchmark::RegisterBenchmark(frame.c_str(), wholeFrame, screen)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(floor.c_str(), memoryFloor, screen)
            ->Unit(benchmark::kMicrosecond);
        // The phone-sized screen is where the memory floor dominates and the target applies.
        const double target = screen.width == 1080 ? 3.0 : 0.0;
        ratios.push_back({"frame vs memory floor " + sizeName(screen), frame, floor, target});
    }
    return runBenchmarksWithRatios(argc, argv, ratios);
}
