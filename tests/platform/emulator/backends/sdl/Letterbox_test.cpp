/*
 * Checks where a 240x320 screen is placed in windows of various sizes and how window points map
 * back to its pixels. fitScreen gives the placement, and windowToScreen undoes its offset and
 * scale or refuses the point.
 */
#include "emulator/backends/sdl/Letterbox.h"

#include <gtest/gtest.h>

namespace {

using emulator::sdl::fitScreen;
using emulator::sdl::Placement;
using emulator::sdl::windowToScreen;

struct FitCase {
    int windowWidth, windowHeight;
    Placement expected;
};

TEST(Letterbox, FitsTheLargestWholeMultipleThenShrinksWithAspectKept) {
    // At 719x959 both directions allow only scale 2, leaving (719 - 480) / 2 = 119 at the left. At
    // 120x200 the width forces half size, 120x160, with (200 - 160) / 2 = 20 above.
    const FitCase cases[] = {
        {480, 640, {0, 0, 480, 640}},     // exactly scale 2
        {1000, 640, {260, 0, 480, 640}},  // wider: bars left and right
        {500, 1000, {10, 180, 480, 640}}, // taller: scale 2 still, centred
        {719, 959, {119, 159, 480, 640}}, // just short of scale 3 stays at 2
        {720, 960, {0, 0, 720, 960}},     // scale 3
        {120, 200, {0, 20, 120, 160}},    // smaller than the screen: shrunk, bars above and below
        {0, 640, {0, 0, 0, 0}},           {-5, -5, {0, 0, 0, 0}},
    };
    for (const FitCase& c : cases) {
        Placement got = fitScreen(240, 320, c.windowWidth, c.windowHeight);
        SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight);
        EXPECT_EQ(got.x, c.expected.x);
        EXPECT_EQ(got.y, c.expected.y);
        EXPECT_EQ(got.width, c.expected.width);
        EXPECT_EQ(got.height, c.expected.height);
    }
    Placement empty = fitScreen(0, 320, 480, 640);
    EXPECT_EQ(empty.width, 0);
}

TEST(Letterbox, WindowPointsMapOntoScreenPixelsAndBarsOntoNothing) {
    Placement placement = fitScreen(240, 320, 1000, 640); // scale 2 at x 260
    struct PointCase {
        int windowX, windowY;
        bool inside;
        int screenX, screenY;
    } cases[] = {
        {260, 0, true, 0, 0},       {261, 1, true, 0, 0},          {262, 2, true, 1, 1},
        {739, 639, true, 239, 319}, {259, 10, false, 0, 0},        {740, 10, false, 0, 0},
        {300, 640, false, 0, 0},    {-2147483647, 0, false, 0, 0},
    };
    for (const PointCase& c : cases) {
        int x = -1, y = -1;
        SCOPED_TRACE(testing::Message() << c.windowX << "," << c.windowY);
        ASSERT_EQ(windowToScreen(placement, 240, 320, c.windowX, c.windowY, &x, &y), c.inside);
        if (c.inside) {
            EXPECT_EQ(x, c.screenX);
            EXPECT_EQ(y, c.screenY);
        }
    }
    int x, y;
    EXPECT_FALSE(windowToScreen(Placement{0, 0, 0, 0}, 240, 320, 0, 0, &x, &y));
}

} // namespace
