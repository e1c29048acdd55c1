/*
 * Drives a Board directly, without the game around it, and checks which bubbles it holds and which
 * it names as loaded, flying or falling. A shot's path runs through the tests: loadNext places it
 * at the launcher, fire turns the loaded bubble into the flying one, and settleFlying brings it to
 * rest in the list. Bubbles are compared by address, so a test sees that the same object moved
 * between roles. The colour-picking tests also depend on the process-wide random generator, which
 * has to be seeded just before the picks whose draws are checked.
 */
#include "game/Board.h"

#include "tests/support/DeviceRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Copies the pointers, not the bubbles, so comparing two lists checks identity and order. The
// board still owns what they point to.
std::vector<Bubble*> listOf(const Board& board) {
    return {board.bubbles().begin(), board.bubbles().end()};
}

TEST(BoardFire, ConvertsDegreesToAShotOfSpeed600) {
    struct Case {
        float angle;
        float vx, vy;
    };
    // Exact single-precision results of the double-precision conversion.
    const std::vector<Case> cases = {
        {0, 0, -600},
        {80, 590.8846435546875f, -104.18893432617188f},
        {-80, -590.8846435546875f, -104.18893432617188f},
        {45, 424.2640686035156f, -424.2640686035156f},
    };
    // The velocity is (600 sin a, -600 cos a), with negative y pointing up: 80 degrees gives 600 *
    // 0.9848 = 590.88 across and 600 * 0.1736 = 104.19 up. The comparison is exact, so doing the
    // conversion in single precision could fail it.
    for (const Case& c : cases) {
        Board board;
        board.loadNext(2);
        // Taken before firing, because loaded() is null afterwards.
        Bubble* shot = board.loaded();
        board.fire(c.angle);
        EXPECT_EQ(shot->velocity(), std::make_pair(c.vx, c.vy)) << c.angle;
        EXPECT_EQ(shot->position(), std::make_pair(256.0f, 480.0f)) << c.angle;
        EXPECT_EQ(board.flying(), shot);
        EXPECT_EQ(board.loaded(), nullptr);
    }
}

TEST(BoardFire, NeedsALoadedBubble) {
    Board board;
    board.fire(30);
    EXPECT_EQ(board.flying(), nullptr);

    board.loadNext(1);
    board.fire(0);
    Bubble* shot = board.flying();
    // With nothing loaded this must not re-aim the shot in the air; had it done so, the velocity
    // would be about (590.88, -104.19).
    board.fire(80);
    EXPECT_EQ(board.flying(), shot);
    EXPECT_EQ(shot->velocity(), std::make_pair(0.0f, -600.0f));
}

TEST(Board, AddAndLoadAppendRestingBubblesInOrder) {
    Board board;
    Bubble* first = board.addBubble(3, 64, 32);
    board.loadNext(5);
    Bubble* launcher = board.loaded();
    EXPECT_EQ(listOf(board), (std::vector<Bubble*>{first, launcher}));
    EXPECT_EQ(launcher->color(), 5);
    EXPECT_EQ(launcher->position(), std::make_pair(256.0f, 480.0f));
    EXPECT_FALSE(launcher->isMoving());
    EXPECT_EQ(first->position(), std::make_pair(64.0f, 32.0f));
    EXPECT_EQ(board.bubbleCount(), 2);
}

TEST(Board, SettleFlyingStopsTheShotInPlace) {
    Board board;
    board.addBubble(0, 100, 100);
    board.loadNext(1);
    Bubble* shot = board.loaded();
    // Puts a bubble after the shot, so the check on index 1 shows that settling keeps its place in
    // the list rather than moving it to the end.
    board.addBubble(2, 200, 100);
    board.fire(10);
    // Moves the shot about 24 units (600 * 0.04), so that a settle which put it back at the
    // launcher would be noticed.
    shot->move(0.04f);
    const auto where = shot->position();
    board.settleFlying();
    EXPECT_EQ(board.flying(), nullptr);
    EXPECT_FALSE(shot->isMoving());
    EXPECT_EQ(shot->position(), where);
    EXPECT_EQ(board.bubbles()[1], shot);

    // With no shot in the air, settling again changes nothing.
    board.settleFlying();
    EXPECT_EQ(board.bubbleCount(), 3);
}

TEST(Board, ClearDuringFlightForgetsEveryReference) {
    Board board;
    board.addBubble(0, 100, 100);
    board.loadNext(1);
    board.fire(0);
    board.clear();
    EXPECT_TRUE(board.bubbles().empty());
    EXPECT_EQ(board.loaded(), nullptr);
    EXPECT_EQ(board.flying(), nullptr);
    EXPECT_EQ(board.bubbleCount(), 0);
}

TEST(Board, DestroyFallingIfAsksEachFallingOneInOrderKeepsTheRestAndDropsReferences) {
    Board board;
    Bubble* a = board.addBubble(0, 100, 100);
    board.loadNext(1);
    Bubble* launcher = board.loaded();
    Bubble* c = board.addBubble(2, 300, 100);
    Bubble* d = board.addBubble(3, 400, 100);
    Bubble* e = board.addBubble(4, 500, 100);
    Bubble* f = board.addBubble(5, 600, 100);
    // The falling list keeps the order of the startFalling calls, not the board's order, and the
    // second call for c adds nothing.
    for (Bubble* bubble : {e, c, launcher, d, c, f}) {
        board.startFalling(*bubble);
    }
    EXPECT_EQ(board.falling(), (std::vector<Bubble*>{e, c, launcher, d, f})) << "listed once";
    std::vector<Bubble*> asked;
    board.destroyFallingIf([&](Bubble* bubble) {
        asked.push_back(bubble);
        // True for colours 4, 1, 3 and 5, so e, the launcher, d and f are destroyed, while c with
        // colour 2 is kept. The bubble a is not falling and is never asked about.
        return bubble->color() % 2 == 1 || bubble->color() == 4;
    });
    // The destroyed bubbles are compared by address only; following those pointers here would read
    // freed objects.
    EXPECT_EQ(asked, (std::vector<Bubble*>{e, c, launcher, d, f}));
    EXPECT_EQ(listOf(board), (std::vector<Bubble*>{a, c}));
    EXPECT_EQ(board.falling(), (std::vector<Bubble*>{c}));
    EXPECT_EQ(board.loaded(), nullptr);

    board.destroyFallingIf([](Bubble*) { return false; });
    EXPECT_EQ(listOf(board), (std::vector<Bubble*>{a, c}));
    board.loadNext(3);
    board.fire(0);
    Bubble* shot = board.flying();
    // A shot can be flying and falling at once, so destroying it has to clear flying() as well.
    board.startFalling(*shot);
    board.destroyFallingIf([](Bubble* bubble) { return bubble->color() == 3; });
    EXPECT_EQ(listOf(board), (std::vector<Bubble*>{a, c}));
    EXPECT_EQ(board.falling(), (std::vector<Bubble*>{c}));
    EXPECT_EQ(board.flying(), nullptr);

    board.clear();
    EXPECT_TRUE(board.falling().empty());
}

TEST(BoardColorSet, HasABitPerPresentColorIndex) {
    struct Case {
        std::vector<int> colors;
        std::uint32_t mask;
    };
    // Colour n sets bit n: {6, 4, 1} gives 0x40 + 0x10 + 0x02 = 0x52. Repeats add nothing, and
    // colours outside 0 to 7 are left out, so {-1, 8, 2, 1000} leaves just bit 2.
    const std::vector<Case> cases = {
        {{}, 0}, {{0, 7}, 0x81}, {{3, 3, 3}, 0x08}, {{-1, 8, 2, 1000}, 0x04}, {{6, 4, 1}, 0x52},
    };
    for (const Case& c : cases) {
        Board board;
        for (int color : c.colors) {
            board.addBubble(color, 100, 100);
        }
        EXPECT_EQ(board.colorSet(), c.mask) << c.colors.size();
    }
}

TEST(BoardColorSet, CountsLauncherFlyingAndFallingBubbles) {
    Board board;
    board.startFalling(*board.addBubble(0, 100, 100));
    board.loadNext(4);
    board.fire(0);
    board.loadNext(6);
    // Falling 0, flying 4 and loaded 6 give 0x01 + 0x10 + 0x40.
    EXPECT_EQ(board.colorSet(), 0x51u);
}

TEST(BoardPickNextColor, SingleColorIsAlwaysPicked) {
    Board board;
    board.addBubble(3, 100, 100);
    board.loadNext(3);
    for (int draw = 0; draw < 20; ++draw) {
        board.pickNextColor();
        EXPECT_EQ(board.nextColor(), 3);
    }
}

// The board draws from the device's generator, once per pick: seeded with 1 its draws are 41,
// 18467, 6334, ..., so r = draw mod 3 walks the present colours 1, 4, 6.
TEST(BoardPickNextColor, TakesTheRthPresentColorOfTheDevicesDraws) {
    // Ascending, unlike the order the bubbles are added in (6, 1, 4), so the pick is by colour
    // index. Draws 41, 18467 and 6334 leave 2, 2 and 1, which picks 6, 6 and 4.
    const int present[] = {1, 4, 6};
    Board board;
    board.addBubble(6, 100, 100);
    board.addBubble(1, 200, 100);
    board.loadNext(4);
    std::srand(1);
    std::vector<int> picked;
    std::vector<int> expected;
    bool seen[3] = {};
    for (int draw : testing_support::deviceRandomDraws(1, 30)) {
        board.pickNextColor();
        picked.push_back(board.nextColor());
        expected.push_back(present[draw % 3]);
        seen[draw % 3] = true;
    }
    EXPECT_EQ(picked, expected);
    // Makes sure the 30 draws reached all three colours; otherwise matching lists would prove
    // less.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(BoardPickNextColor, NoValidColorLeavesNextColorAndDrawsNothing) {
    Board board;
    board.addBubble(3, 100, 100);
    // Sets the next colour to 3 first, so the later check can tell "left alone" from a fresh
    // board's value.
    board.pickNextColor();
    ASSERT_EQ(board.nextColor(), 3);

    board.clear();
    board.addBubble(-2, 100, 100);
    board.addBubble(9, 100, 100);
    std::srand(7);
    board.pickNextColor();
    EXPECT_EQ(board.nextColor(), 3);
    // The generator still returns its first draw for seed 7, so the pick took none.
    EXPECT_EQ(std::rand(), testing_support::deviceRandomDraws(7, 1)[0]);
}

TEST(BoardLowestSettledBubble, SkipsLauncherFallingAndMovingBubbles) {
    Board board;
    board.addBubble(0, 100, 100);
    Bubble* firstAt300 = board.addBubble(0, 100, 300);
    board.addBubble(0, 200, 300);
    board.startFalling(*board.addBubble(0, 300, 400));
    board.addBubble(0, 400, 450)->setVelocity(0, -600);
    board.loadNext(1);
    // Lower means larger y. The bubbles at 400 (falling), 450 (moving) and 480 (loaded) are passed
    // over, and of the two at 300 the one added first wins.
    EXPECT_EQ(board.lowestSettledBubble(), firstAt300);
}

TEST(BoardLowestSettledBubble, NoneWithoutARestingBubbleBelowTheTopEdge) {
    Board board;
    board.loadNext(1);
    EXPECT_EQ(board.lowestSettledBubble(), nullptr);
    // A y of 0 or less does not count as below the top edge, so the result can be null even on a
    // board with resting bubbles.
    board.addBubble(0, 100, 0);
    board.addBubble(0, 100, -50);
    EXPECT_EQ(board.lowestSettledBubble(), nullptr);
}

TEST(BoardLowestSettledBubble, ASettledShotCounts) {
    Board board;
    board.addBubble(0, 100, 100);
    board.loadNext(1);
    Bubble* shot = board.loaded();
    board.fire(0);
    // The shot is still at y 480 but in flight, so the bubble at 100 is the answer until settling
    // makes the shot count.
    EXPECT_EQ(board.lowestSettledBubble(), board.bubbles()[0]);
    board.settleFlying();
    EXPECT_EQ(board.lowestSettledBubble(), shot);
}

} // namespace
