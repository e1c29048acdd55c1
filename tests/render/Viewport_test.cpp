/*
 * Checks how Viewport turns board units into pixels: the scale, the bubble size, the sprite row
 * that suits this size, and the rectangles it queues. The constructor derives the sizes from the
 * side of the board square, and the getters show them. The queue methods append to the DrawList
 * passed in, where the tests read the result.
 */
#include "render/Viewport.h"

#include "game/Bubble.h"
#include "render/DrawList.h"
#include "tests/render/RectPrinting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Viewport, PicksTheSpriteRowNearestBelowTheBubbleSize) {
    struct Case {
        float side;
        int spriteWidth;
        int halfSize;
        int rowY;
        int cell;
    };
    // The width is 64 * side / 512 cut to an integer: 383 gives 47.875 and so 47, with a half size
    // of 23. The rows change at widths of 48, 24 and 12, so sides 384 and 383, 192 and 191, 96 and
    // 95 sit on either side of a change.
    const Case cases[] = {
        {480, 60, 30, 0, 64},  {384, 48, 24, 0, 64},  {383, 47, 23, 64, 32}, {240, 30, 15, 64, 32},
        {192, 24, 12, 64, 32}, {191, 23, 11, 96, 16}, {176, 22, 11, 96, 16}, {96, 12, 6, 96, 16},
        {95, 11, 5, 112, 8},   {7, 0, 0, 112, 8},
    };
    DrawList list;
    for (const Case& c : cases) {
        Viewport viewport(512.0f, 32.0f, c.side, &list);
        // Dividing by 512, a power of two, is exact in a float, so plain equality holds.
        EXPECT_EQ(viewport.getScale(), c.side / 512.0f) << c.side;
        EXPECT_EQ(viewport.getSpriteWidth(), c.spriteWidth) << c.side;
        EXPECT_EQ(viewport.getHalfSize(), c.halfSize) << c.side;
        EXPECT_EQ(viewport.getCellOriginY(), c.rowY) << c.side;
        EXPECT_EQ(viewport.getCellWidth(), c.cell) << c.side;
    }
}

TEST(Viewport, TurnsPositionsIntoSourceCellsAndDestinations) {
    struct Case {
        float side;
        int color;
        float x;
        float y;
        RECT source;
        RECT destination;
    };
    // First case: 256 * 240 / 512 = 120, less the half size 15 gives 105, and the width 30 gives
    // 135. The source starts at colour 4 * cell 32 = 128. In the last case the sprite width is 0,
    // so the rectangle is empty at 3.5 cut to 3.
    const Case cases[] = {
        {240, 4, 256, 480, {128, 64, 160, 96}, {105, 210, 135, 240}},
        {480, 2, 32, 32, {128, 0, 192, 64}, {0, 0, 60, 60}},
        {240, 4, 256.9f, 480.99f, {128, 64, 160, 96}, {105, 210, 135, 240}}, // truncated first
        {240, 0, 20, 20, {0, 64, 32, 96}, {-5, -5, 25, 25}}, // -5.625 truncates toward zero
        {7, 7, 256, 256, {56, 112, 64, 120}, {3, 3, 3, 3}},  // zero-sized
    };
    for (const Case& c : cases) {
        DrawList list;
        Viewport viewport(512.0f, 32.0f, c.side, &list);
        viewport.queueBubble(Bubble(c.color, c.x, c.y));
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list.entry(0).source, c.source) << c.side << " " << c.x;
        EXPECT_EQ(list.entry(0).destination, c.destination) << c.side << " " << c.x;
    }
}

TEST(Viewport, PositionsBeyondAnyRangeSaturate) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr int max = std::numeric_limits<int>::max();
    constexpr int min = std::numeric_limits<int>::min();
    struct Case {
        float side;
        float position;
        int left;
        int right;
    };
    // NaN counts as position 0, hence -15 to 15. For infinity 2^31 * 240 / 512 = 1006632960;
    // taking off 15 is lost in float rounding, and the width 30 is added afterwards as an integer.
    // In the last case the width is the largest int, and the smallest int plus that is -1.
    const Case cases[] = {
        {240, std::nanf(""), -15, 15},
        // The position saturates at 2^31 before it is scaled.
        {240, inf, 1006632960, 1006632990},
        {240, -inf, -1006632960, -1006632930},
        // A scale so large that the pixel position and the size saturate too.
        {1e30f, 1000, max, max},
        {1e30f, -1000, min, -1},
    };
    for (const Case& c : cases) {
        DrawList list;
        Viewport viewport(512.0f, 32.0f, c.side, &list);
        viewport.queueSprite(1, c.position, c.position);
        // The same position is passed for x and y, so left equals top and right equals bottom.
        EXPECT_EQ(list.entry(0).destination, (RECT{c.left, c.left, c.right, c.right}))
            << c.side << " " << c.position;
    }
}

} // namespace
