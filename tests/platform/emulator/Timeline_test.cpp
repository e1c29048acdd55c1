/*
 * Checks which actions a Timeline plans from a set of Options, at what times and in which order.
 * The first test drains a mixed plan of input, screenshots, a memory report and the closing
 * against a table; the second plans nothing at all.
 */
#include "emulator/Timeline.h"

#include <gtest/gtest.h>

namespace emulator {
namespace {

ScriptEvent eventAt(std::int64_t frame) {
    ScriptEvent event;
    event.frame = frame;
    return event;
}

TEST(Timeline, OrdersShotsAndReportsBeforeInputBeforeTheCloseAtOneInstant) {
    Options options;
    options.frames = 3;
    options.script = {eventAt(0), eventAt(3), eventAt(3)};
    options.screenshots = {{2, "late.png"}, {0, "first.png"}};
    options.memoryReports = {{2, "memory.txt"}};
    Timeline timeline(options);

    struct Expected {
        std::int64_t time;
        Timeline::Kind kind;
        std::size_t index;
    };
    // A frame lasts 40000. An event for frame n is due at n * 40000, a screenshot or report of
    // frame n at (n + 1) * 40000, so screenshot frame 2 and event frame 3 meet at 120000.
    const Expected expected[] = {
        {0, Timeline::Kind::Event, 0},           {40000, Timeline::Kind::Screenshot, 1},
        {120000, Timeline::Kind::Screenshot, 0}, {120000, Timeline::Kind::MemoryReport, 0},
        {120000, Timeline::Kind::Event, 1},      {120000, Timeline::Kind::Event, 2},
        {120000, Timeline::Kind::Close, 0},
    };
    for (const Expected& e : expected) {
        ASSERT_NE(timeline.next(), nullptr);
        Timeline::Action action{};
        // One unit too early must hand out nothing and leave the action for the next call.
        EXPECT_FALSE(timeline.takeDue(e.time - 1, action));
        ASSERT_TRUE(timeline.takeDue(e.time, action));
        EXPECT_EQ(action.time, e.time);
        EXPECT_EQ(action.kind, e.kind);
        EXPECT_EQ(action.index, e.index);
    }
    EXPECT_EQ(timeline.next(), nullptr);
}

TEST(Timeline, WithoutFramesOrScriptNothingIsPlanned) {
    Timeline timeline{Options{}};
    Timeline::Action action{};
    EXPECT_EQ(timeline.next(), nullptr);
    EXPECT_FALSE(timeline.takeDue(1000000000, action));
}

} // namespace
} // namespace emulator
