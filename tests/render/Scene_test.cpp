/*
 * Checks the rectangles that Scene::fill puts into the draw list, without drawing them. fill
 * starts the list afresh, then adds the background, the bubbles in board order and two aim marks,
 * so later entries lie on top. Viewport scales the level's 512 units to the side of the board
 * square.
 */
#include "render/Scene.h"

#include "app/AimControl.h"
#include "game/Board.h"
#include "render/DrawList.h"
#include "render/Viewport.h"
#include "tests/render/RectPrinting.h"

#include <gtest/gtest.h>

namespace {

constexpr RECT kBackgroundCell = {0, 129, 79, 207};
constexpr RECT kAimMarkCell = {128, 64, 159, 96};

// The viewport and scene work through pointers to the other members, so an object of this type
// must not be copied or moved.
struct SceneParts {
    DrawList list;
    Board board;
    AimControl aim;
    Viewport viewport;
    Scene scene;

    explicit SceneParts(float side)
        : viewport(512.0f, 32.0f, side, &list), scene(&viewport, &board, &aim, &list) {}
};

TEST(Scene, AimMarksSitOnTheAimLineAtEveryScale) {
    struct Case {
        float side;
        float degrees;
        RECT far;
        RECT near;
    };
    // At side 240 the marks lie 30 and 15 pixels from (120, 225). At 30 degrees the far centre is
    // x = 120 + 30 * 0.5 = 135 and y = 225 - 30 * 0.87 = 199, hence {131, 195, 139, 203}. At 480
    // the distances double but the marks stay 8 pixels wide.
    const Case cases[] = {
        {240, 0, {116, 191, 124, 199}, {116, 206, 124, 214}},
        {240, 30, {131, 195, 139, 203}, {123, 208, 131, 216}},
        {240, -80, {86, 215, 94, 223}, {101, 218, 109, 226}},
        {480, 0, {236, 386, 244, 394}, {236, 416, 244, 424}},
        {480, 30, {266, 394, 274, 402}, {251, 420, 259, 428}},
        {480, -80, {176, 435, 184, 443}, {206, 440, 214, 448}},
    };
    for (const Case& c : cases) {
        SceneParts parts(c.side);
        parts.aim.setAngle(c.degrees);
        parts.scene.fill();
        ASSERT_EQ(parts.list.size(), 3) << "background and two marks on an empty board";
        const int side = static_cast<int>(c.side);
        EXPECT_EQ(parts.list.entry(0).source, kBackgroundCell);
        EXPECT_EQ(parts.list.entry(0).destination, (RECT{0, 0, side, side}));
        EXPECT_EQ(parts.list.entry(1).source, kAimMarkCell);
        EXPECT_EQ(parts.list.entry(1).destination, c.far) << c.side << " at " << c.degrees;
        EXPECT_EQ(parts.list.entry(2).destination, c.near) << c.side << " at " << c.degrees;
    }
}

TEST(Scene, BubblesComeBetweenBackgroundAndMarksInListOrder) {
    SceneParts parts(240);
    parts.board.addBubble(2, 32, 32);
    parts.board.addBubble(5, 96, 32);
    parts.board.addBubble(4, 256, 480);
    parts.list.add(RECT{}, RECT{}); // left over from an earlier frame
    parts.scene.fill();
    ASSERT_EQ(parts.list.size(), 6);
    EXPECT_EQ(parts.list.entry(1).source, (RECT{64, 64, 96, 96}));
    EXPECT_EQ(parts.list.entry(2).source, (RECT{160, 64, 192, 96}));
    // The centre (256, 480) scales by 240 / 512 to (120, 225), and a bubble reaches 15 pixels to
    // each side.
    EXPECT_EQ(parts.list.entry(3).destination, (RECT{105, 210, 135, 240}));
    EXPECT_EQ(parts.list.entry(5).source, kAimMarkCell);
}

} // namespace
