/*
 * Checks how a bubble moves, when it counts as moving and when two bubbles touch. Free bubbles are
 * built directly, given a velocity and stepped with 0.04. Cases that need a falling bubble go
 * through a Board, which creates it and switches it to falling. The expected positions are worked
 * out for that step, so they must change along with it.
 */
#include "game/Bubble.h"

#include "game/Board.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct MoveCase {
    const char* what;
    float x, y, vx, vy;
    float endX, endY, endVx, endVy;
};

TEST(BubbleMove, WallsAndCeiling) {
    const std::vector<MoveCase> cases = {
        {"free flight", 256, 480, 0, -600, 256, 456, 0, -600},
        {"left wall reflects leftward vx", 40, 200, -500, 0, 32, 200, 500, 0},
        {"left wall keeps rightward vx", 20, 200, 100, 0, 32, 200, 100, 0},
        {"right wall reflects rightward vx", 470, 200, 500, 0, 480, 200, -500, 0},
        {"right wall keeps leftward vx", 500, 200, -100, 0, 480, 200, -100, 0},
        {"ceiling stops both components but x still moved", 200, 40, 100, -600, 204, 32, 0, 0},
        {"resting exactly at the ceiling line stays", 300, 32, 0, 0, 300, 32, 0, 0},
        {"falling speed", 100, 100, 0, 900, 100, 136, 0, 900},
    };
    for (const MoveCase& c : cases) {
        Bubble bubble(0, c.x, c.y);
        bubble.setVelocity(c.vx, c.vy);
        // With this step the first left wall case goes from x 40 to 20, is put back to 32 and has
        // vx turned to 500. A bubble already heading inward is only put back, since reflecting it
        // would send it into the wall again.
        bubble.move(0.04f);
        EXPECT_FLOAT_EQ(bubble.position().first, c.endX) << c.what;
        EXPECT_FLOAT_EQ(bubble.position().second, c.endY) << c.what;
        EXPECT_EQ(bubble.velocity(), std::make_pair(c.endVx, c.endVy)) << c.what;
    }
}

TEST(BubbleMove, EachStepIsRoundedToSinglePrecision) {
    // Products kept in double before the add land one unit in the last place off on these.
    Bubble across(0, 55.6f, 200);
    across.setVelocity(481.083f, 0);
    across.move(0.04f);
    // Compared exactly because EXPECT_FLOAT_EQ accepts up to four units in the last place and
    // would hide the error looked for here.
    EXPECT_EQ(across.position().first, 74.84332275390625f);

    Bubble down(0, 200, 39.4f);
    down.setVelocity(0, 535.383f);
    down.move(0.04f);
    EXPECT_EQ(down.position().second, 60.81532287597656f);
}

TEST(BubbleMove, LongFlightStaysInSinglePrecision) {
    // The 80-degree shot from the launcher, bouncing twice; double or fused arithmetic drifts from
    // this.
    Bubble bubble(0, 256, 480);
    bubble.setVelocity(590.8846435546875f, -104.18893432617188f);
    for (int frame = 0; frame < 40; ++frame) {
        bubble.move(0.04f);
    }
    EXPECT_EQ(bubble.position(), std::make_pair(291.9892578125f, 313.297119140625f));
    // Two reflections cancel out, so vx ends with its starting sign: right wall in step 10, left
    // wall in step 29, then 11 steps to the right.
    EXPECT_EQ(bubble.velocity(), std::make_pair(590.8846435546875f, -104.18893432617188f));
}

TEST(Bubble, ConstructsResting) {
    const Bubble bubble(5, 12.5f, 300);
    EXPECT_EQ(bubble.color(), 5);
    EXPECT_EQ(bubble.position(), std::make_pair(12.5f, 300.0f));
    EXPECT_EQ(bubble.velocity(), std::make_pair(0.0f, 0.0f));
    EXPECT_FALSE(bubble.isFalling());
    EXPECT_FALSE(bubble.isMoving());
}

TEST(Bubble, IsMovingWhenEitherComponentIsNonZero) {
    Bubble bubble(0, 100, 100);
    bubble.setVelocity(0, -0.0f);
    EXPECT_FALSE(bubble.isMoving());
    // The square of this speed underflows to zero in a float, so a check on squared speed would
    // miss it.
    bubble.setVelocity(1e-30f, 0);
    EXPECT_TRUE(bubble.isMoving());
    bubble.setVelocity(0, -1);
    EXPECT_TRUE(bubble.isMoving());
}

TEST(Bubble, StartFallingDropsHorizontalSpeed) {
    Board board;
    Bubble& bubble = *board.addBubble(0, 100, 100);
    bubble.setVelocity(300, -500);
    board.startFalling(bubble);
    EXPECT_TRUE(bubble.isFalling());
    EXPECT_EQ(bubble.velocity(), std::make_pair(0.0f, 900.0f));
    bubble.move(0.04f);
    EXPECT_EQ(bubble.position(), std::make_pair(100.0f, 136.0f));
    // A second call on a bubble that is already falling must leave its state alone.
    board.startFalling(bubble);
    EXPECT_TRUE(bubble.isFalling());
    EXPECT_EQ(bubble.velocity(), std::make_pair(0.0f, 900.0f));
}

TEST(BubbleTouches, DistanceLimitIsInclusive) {
    struct Case {
        float dx, dy;
        bool touches;
    };
    // The limit is 64 between centres: 45,45 gives 4050, within 64 squared (4096), while 46,46
    // gives 4232.
    const std::vector<Case> cases = {
        {64, 0, true},      {0, -64, true}, {64.01f, 0, false},
        {0, 64.01f, false}, {45, 45, true}, {46, 46, false},
    };
    for (const Case& c : cases) {
        const Bubble a(0, 200, 200);
        const Bubble b(1, 200 + c.dx, 200 + c.dy);
        EXPECT_EQ(a.touches(&b), c.touches) << c.dx << "," << c.dy;
        EXPECT_EQ(b.touches(&a), c.touches) << c.dx << "," << c.dy;
    }
}

TEST(BubbleTouches, SelfNoneAndFallingNeverTouch) {
    Board board;
    Bubble& a = *board.addBubble(0, 200, 200);
    // Only 10 away from a, so once b falls, distance cannot explain the false results.
    Bubble& b = *board.addBubble(0, 210, 200);
    EXPECT_FALSE(a.touches(&a));
    EXPECT_FALSE(a.touches(nullptr));
    board.startFalling(b);
    EXPECT_FALSE(a.touches(&b));
    EXPECT_FALSE(b.touches(&a));
    EXPECT_FALSE(b.touches(nullptr));
}

} // namespace
