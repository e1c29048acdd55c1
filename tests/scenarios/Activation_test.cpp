// While the window is inactive no frame runs; on reactivation one frame runs at once and the
// next one a frame interval later, never a burst to catch up.
#include "Scenario.h"

#include <gtest/gtest.h>

namespace scenario {
namespace {

TEST(Activation, DeactivateStopsFramesAndActivateResumesWithoutABurst) {
    TemporaryFolder folder;
    Outcome run = play(folder, "5 deactivate\n100 activate\n", {"--frames", "103"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    std::vector<std::int64_t> expected = frameTimesBetween(0, 4);
    for (std::int64_t t : frameTimesBetween(100, 102)) {
        expected.push_back(t);
    }
    EXPECT_EQ(presentTimes(run), expected);
}

TEST(Activation, WithoutADisplayTheGameStillStepsEveryFrame) {
    TemporaryFolder folder;
    Outcome run =
        play(folder, "", {"--frames", "6", "--tilt", "0,0,-1", "--fail", "DirectDrawCreate"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(callsOf(run, "CreateSurface").empty());
    EXPECT_TRUE(callsOf(run, "Blt").empty());
    std::vector<std::int64_t> reads;
    for (const std::string& line : callsOf(run, "SmiAccelerometerGetVector")) {
        reads.push_back(timeOf(line));
    }
    EXPECT_EQ(reads, frameTimesBetween(0, 5));
}

} // namespace
} // namespace scenario
