/*
 * Checks a shake's offset against times in microseconds: still before the start, swinging to both
 * sides while fading, and still again once the duration has passed.
 */
#include "emulator/backends/sdl/Shake.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Shake, SwingsSideToSideFadingAndThenStops) {
    emulator::sdl::Shake shake;
    EXPECT_FALSE(shake.active(0));
    EXPECT_EQ(shake.offset(0, 6), 0);

    shake.start(1000000);
    EXPECT_FALSE(shake.active(999999));
    EXPECT_EQ(shake.offset(1000000, 6), 7);
    EXPECT_LT(shake.offset(1025000, 6), 0) << "the other side next";
    // The last microsecond still belongs to the shake, but the swing has nearly died out.
    int late = shake.offset(1000000 + emulator::sdl::Shake::kDurationMicroseconds - 1, 6);
    EXPECT_LE(std::abs(late), 1);
    EXPECT_FALSE(shake.active(1000000 + emulator::sdl::Shake::kDurationMicroseconds));
    EXPECT_EQ(shake.offset(1000000 + emulator::sdl::Shake::kDurationMicroseconds, 6), 0);
}

} // namespace
