// The pacer against a simulated program loop: read the clock, run a frame when the interval has
// passed since the previous frame's read, otherwise yield; the pacer's wake time (plus a wake-up
// latency) is when the program reads the clock again.
#include "emulator/FramePacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using emulator::FramePacer;

struct LoopRun {
    std::vector<std::int64_t> frameStarts;
    int yields = 0;
};

// Runs the loop until frames frames have run; the interval changes to later after changeAt
// frames. Each pass takes passCost microseconds of the program's own time.
LoopRun simulate(FramePacer& pacer, std::int64_t interval, std::int64_t later, int changeAt,
                 int frames, std::int64_t latency) {
    constexpr std::int64_t passCost = 3;
    LoopRun run;
    std::int64_t now = 0;
    std::int64_t nextFrameTime = 0;
    coredll::CounterReads reads;
    while (static_cast<int>(run.frameStarts.size()) < frames) {
        const std::int64_t read = now;
        reads.beforeLast = reads.count > 0 ? reads.last : read;
        reads.first = reads.count == 0 ? read : reads.first;
        reads.last = read;
        ++reads.count;
        now += passCost;
        if (nextFrameTime > read) {
            ++run.yields;
            now = pacer.wakeTime(reads, now) + latency;
            reads = {};
            continue;
        }
        run.frameStarts.push_back(read);
        const bool changed = static_cast<int>(run.frameStarts.size()) > changeAt;
        nextFrameTime = read + (changed ? later : interval);
    }
    return run;
}

TEST(FramePacer, LearnsTheIntervalAndStartsFramesOnTimeWithFewWakeUps) {
    struct Case {
        std::int64_t interval;
        std::int64_t latency;
    };
    for (const Case& c : {Case{40000, 0}, Case{40000, 60}, Case{16667, 15}, Case{33333, 200}}) {
        SCOPED_TRACE(testing::Message() << c.interval << " us, woken " << c.latency << " late");
        FramePacer pacer;
        const LoopRun run = simulate(pacer, c.interval, c.interval, 1000, 200, c.latency);
        // After the first frames, each starts within the margin and the wake-up latency of
        // its due time, never early; about one wake-up per frame.
        for (std::size_t i = 20; i < run.frameStarts.size(); ++i) {
            const std::int64_t late = run.frameStarts[i] - run.frameStarts[i - 1] - c.interval;
            EXPECT_GE(late, 0);
            EXPECT_LE(late, FramePacer::kMargin + c.latency + 10) << "frame " << i;
        }
        EXPECT_LT(run.yields, 200 * 3);
    }
}

TEST(FramePacer, FollowsTheProgramWhenItsIntervalChanges) {
    for (const std::int64_t later : {std::int64_t{50000}, std::int64_t{20000}}) {
        SCOPED_TRACE(testing::Message() << "40000 us, then " << later);
        FramePacer pacer;
        const LoopRun run = simulate(pacer, 40000, later, 50, 150, 30);
        for (std::size_t i = 100; i < run.frameStarts.size(); ++i) {
            const std::int64_t late = run.frameStarts[i] - run.frameStarts[i - 1] - later;
            EXPECT_GE(late, 0);
            EXPECT_LE(late, FramePacer::kMargin + 40) << "frame " << i;
        }
    }
}

TEST(FramePacer, WakesAMillisecondLaterWhileItHasNotSeenAFrame) {
    FramePacer pacer;
    EXPECT_EQ(pacer.wakeTime({}, 500), 500 + FramePacer::kProbeStep);
    coredll::CounterReads yieldOnly{1, 400, 400, 400};
    EXPECT_EQ(pacer.wakeTime(yieldOnly, 500), 500 + FramePacer::kProbeStep);
}

} // namespace
