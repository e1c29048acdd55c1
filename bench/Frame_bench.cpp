// The whole frame of the running game (tilt, game step, scene, draw-list blit, present) on the
// headless handheld at three screen sizes, against the least a frame can do, writing each client
// pixel once, and against the plain fill-and-copy of the same picture (clearing the back buffer,
// copying the client area out of it); the same frame while the player aims and when its leading
// draws change every frame; and the frame with 500 and 5,000 bubbles on the board.
#include "bench/BenchBoards.h"
#include "bench/FrameRig.h"
#include "bench/ProgramPicture.h"
#include "bench/RatioReport.h"
#include "machine/Screen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kBoardSizes[] = {500, 5000};

void wholeFrame(benchmark::State& state, ScreenSize screen, int bubbles) {
    FrameRig rig(screen.width, screen.height);
    if (bubbles > 0) {
        rig.board.clear();
        fillHanging(rig.board, bubbles, 0.6f, 1);
    }
    for (auto _ : state) {
        rig.runFrame();
    }
    state.counters["bubbles"] = rig.board.bubbleCount();
}

// The frame while the player aims: the tilt alternates between two readings, so the launcher's
// aim and its marks move every frame.
void aimingFrame(benchmark::State& state, ScreenSize screen) {
    FrameRig rig(screen.width, screen.height);
    const float tilts[2][3] = {{kRigTilt[0], kRigTilt[1], kRigTilt[2]},
                               {kRigTilt[0] - 0.2f, kRigTilt[1], kRigTilt[2]}};
    rig.runFrame();
    const machine::ScreenPixels before = machine::screen().pixels;
    rig.tilt(tilts[1]);
    rig.runFrame();
    if (machine::screen().pixels == before) {
        state.SkipWithError("the aim did not move");
        return;
    }
    int next = 0;
    for (auto _ : state) {
        rig.tilt(tilts[next]);
        rig.runFrame();
        next = 1 - next;
    }
}

// The frame when its leading draws never repeat: the board's first two bubbles change places in
// the draw order every frame (the picture stays the same), as the draws change in the frame a
// shot lands or a cluster drops. Only the clear and the background come first in both orders,
// too few to be worth keeping, so every draw is composed every frame.
void changingFrame(benchmark::State& state, ScreenSize screen) {
    FrameRig rig(screen.width, screen.height);
    BubbleList& bubbles = rig.board.bubbles();
    if (bubbles.size() < 2) {
        state.SkipWithError("fewer than two bubbles to reorder");
        return;
    }
    rig.runFrame();
    const machine::ScreenPixels before = machine::screen().pixels;
    std::iter_swap(bubbles.begin(), bubbles.begin() + 1);
    rig.runFrame();
    if (machine::screen().pixels != before) {
        state.SkipWithError("the reordered board makes another picture");
        return;
    }
    for (auto _ : state) {
        std::iter_swap(bubbles.begin(), bubbles.begin() + 1);
        rig.runFrame();
    }
}

struct ClientArea {
    int width;
    int height;
    int backBufferSide;
};

ClientArea clientAreaOf(ScreenSize screen) {
    FrameRig rig(screen.width, screen.height);
    return {rig.clientWidth(), rig.clientHeight(), rig.backBufferSide()};
}

// The client area spans the screen's width, so its rows are one block of the screen.
void oneWriteFloor(benchmark::State& state, ScreenSize screen) {
    const ClientArea client = clientAreaOf(screen);
    std::vector<std::uint32_t> screenPixels(static_cast<std::size_t>(screen.width) * screen.height);
    const std::size_t bytes =
        static_cast<std::size_t>(client.width) * client.height * sizeof(std::uint32_t);
    for (auto _ : state) {
        std::memset(screenPixels.data() + static_cast<std::size_t>(screen.width) * 26, 0, bytes);
        benchmark::ClobberMemory();
    }
}

void fillAndCopy(benchmark::State& state, ScreenSize screen) {
    const ClientArea client = clientAreaOf(screen);
    const int side = client.backBufferSide;
    std::vector<std::uint32_t> back(static_cast<std::size_t>(side) * side);
    std::vector<std::uint32_t> screenPixels(static_cast<std::size_t>(screen.width) * screen.height);
    for (auto _ : state) {
        std::memset(back.data(), 0, back.size() * sizeof(std::uint32_t));
        for (int y = 0; y < client.height; ++y) {
            std::memcpy(screenPixels.data() + static_cast<std::size_t>(y) * screen.width,
                        back.data() + static_cast<std::size_t>(y) * side,
                        static_cast<std::size_t>(client.width) * sizeof(std::uint32_t));
        }
        benchmark::ClobberMemory();
    }
}

// The one-write floor is least forgiving on small screens, where the frame's fixed work (the
// step, some forty blits) weighs most.
double floorTarget(ScreenSize screen) {
    if (screen.width >= 1080) {
        return 2.0;
    }
    return screen.width >= 480 ? 3.0 : 6.0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<BenchRatio> ratios;
    for (const ScreenSize& screen : kBenchScreens) {
        if (!rigIsTheRealGame(screen)) {
            return 1;
        }
        const std::string size = sizeName(screen);
        const std::string frame = "frame/" + size;
        const std::string floor = "one_write_floor/" + size;
        const std::string fillCopy = "fill_and_copy/" + size;
        benchmark::RegisterBenchmark(frame.c_str(), wholeFrame, screen, 0)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(floor.c_str(), oneWriteFloor, screen)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(fillCopy.c_str(), fillAndCopy, screen)
            ->Unit(benchmark::kMicrosecond);
        ratios.push_back({"frame vs one-write floor " + size, frame, floor, floorTarget(screen)});
        ratios.push_back({"frame vs fill-and-copy " + size, frame, fillCopy, 0.0});
        const std::string changing = "frame_changing_draws/" + size;
        benchmark::RegisterBenchmark(changing.c_str(), changingFrame, screen)
            ->Unit(benchmark::kMicrosecond);
        ratios.push_back({"changing frame vs one-write floor " + size, changing, floor, 0.0});
        const std::string aiming = "frame_aiming/" + size;
        benchmark::RegisterBenchmark(aiming.c_str(), aimingFrame, screen)
            ->Unit(benchmark::kMicrosecond);
        ratios.push_back(
            {"aiming frame vs one-write floor " + size, aiming, floor, floorTarget(screen)});
        for (const int bubbles : kBoardSizes) {
            const std::string crowded = "frame_" + std::to_string(bubbles) + "_bubbles/" + size;
            benchmark::RegisterBenchmark(crowded.c_str(), wholeFrame, screen, bubbles)
                ->Unit(benchmark::kMicrosecond);
            ratios.push_back(
                {"frame with " + std::to_string(bubbles) + " bubbles vs shipped " + size, crowded,
                 frame, 1.5});
        }
    }
    return runBenchmarksWithRatios(argc, argv, ratios);
}
