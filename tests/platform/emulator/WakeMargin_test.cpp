// The margin against wake-ups whose lateness is drawn from a known spread: it settles where about
// one in ten comes later, follows a machine that grows slower or faster, and keeps to its bounds.
#include "emulator/WakeMargin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

using emulator::WakeMargin;

// Tells the margin of count wake-ups late by a uniform amount in [least, most]; returns the share
// of the last half that came later than the margin asked for them.
double feed(WakeMargin& margin, std::int64_t least, std::int64_t most, int count) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int64_t> lateness(least, most);
    int later = 0;
    for (int i = 0; i < count; ++i) {
        const std::int64_t late = lateness(random);
        if (i >= count / 2 && late > margin.microseconds()) {
            ++later;
        }
        margin.wokeLate(late);
    }
    return static_cast<double>(later) / (count - count / 2);
}

TEST(WakeMargin, SettlesWhereOneWakeUpInTenComesLater) {
    struct Case {
        std::int64_t least, most;
    };
    for (const Case& c : {Case{0, 1000}, Case{-1000, 300}, Case{500, 6000}}) {
        SCOPED_TRACE(testing::Message() << "late by " << c.least << " to " << c.most << " us");
        WakeMargin margin;
        const double later = feed(margin, c.least, c.most, 4000);
        EXPECT_NEAR(later, 0.1, 0.04);
    }
}

TEST(WakeMargin, FollowsASlowerMachineWithinASecondAndAFasterOneWithinSeconds) {
    WakeMargin margin;
    feed(margin, 0, 50, 200);
    EXPECT_EQ(margin.microseconds(), WakeMargin::kLeast);
    feed(margin, 3000, 4000, 25); // a second of frames
    EXPECT_GE(margin.microseconds(), 3000);
    feed(margin, 0, 50, 250); // ten seconds
    EXPECT_EQ(margin.microseconds(), WakeMargin::kLeast);
}

TEST(WakeMargin, KeepsToItsBounds) {
    WakeMargin margin;
    for (int i = 0; i < 1000; ++i) {
        margin.wokeLate(1000000);
    }
    EXPECT_EQ(margin.microseconds(), WakeMargin::kMost);
    for (int i = 0; i < 10000; ++i) {
        margin.wokeLate(-1000000);
    }
    EXPECT_EQ(margin.microseconds(), WakeMargin::kLeast);
}

} // namespace
