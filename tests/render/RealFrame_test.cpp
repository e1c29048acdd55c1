// One real frame: the shipped level, the embedded sprite sheet loaded through GDI, the scene
// blitted into the back buffer and presented, checked pixel by pixel.
#include "app/AimControl.h"
#include "app/ShellState.h"
#include "game/Board.h"
#include "level/LevelLoader.h"
#include "render/Display.h"
#include "render/DrawList.h"
#include "render/Scene.h"
#include "render/Viewport.h"
#include "tests/support/DirectDrawTesting.h"

using namespace ddraw_testing;

namespace {

constexpr std::uint32_t kTileBlue = 0x2419FF;
constexpr std::uint32_t kTileMagenta = 0xDA23FF;
constexpr int kSide = 240;       // the board square: the smaller client dimension
constexpr int kOffsetY = 40;     // centring offset of the square in a 240 x 320 client
constexpr int kBufferSide = 320; // the back buffer: the larger client dimension

class RealFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        machine::clearFaults();
        machine::screen().resize(240, 320);
        clientRect = {0, 0, 240, 320};
        screenRect = {0, 0, 240, 320};
        ASSERT_TRUE(CreateDirectDraw(nullptr));
        ASSERT_TRUE(CreateSurfaces(nullptr));
        ASSERT_TRUE(LoadSpriteSheet());
        loadLevel(&board, 0);
        ASSERT_GT(board.bubbleCount(), 20) << "Level-0.txt beside the test program";
    }
    void TearDown() override { ReleaseDisplay(); }

    void composeFrame() {
        Viewport viewport(512.0f, 32.0f, static_cast<float>(kSide), &drawList);
        Scene scene(&viewport, &board, &aim, &drawList);
        scene.fill();
        drawList.blit(spriteSurface, backBuffer, 0, kOffsetY);
        back = pixelsOf(backBuffer);
        sprites = pixelsOf(spriteSurface);
        ASSERT_EQ(back.size(), static_cast<std::size_t>(kBufferSide * kBufferSide));
    }
    std::uint32_t backAt(int x, int y) const { return back[y * kBufferSide + x]; }
    std::uint32_t spriteAt(int x, int y) const { return sprites[y * 512 + x]; }

    Board board;
    AimControl aim;
    std::vector<std::uint32_t> back;
    std::vector<std::uint32_t> sprites;
};

TEST_F(RealFrame, OutsideTheBoardSquareStaysBlack) {
    composeFrame();
    for (int y = 0; y < kBufferSide; ++y) {
        for (int x = 0; x < kBufferSide; ++x) {
            if (x >= kSide || y < kOffsetY || y >= kOffsetY + kSide) {
                ASSERT_EQ(backAt(x, y), 0u) << x << "," << y;
            }
        }
    }
}

TEST_F(RealFrame, BackgroundIsOneDiamondStretchedOverTheBoard) {
    composeFrame();
    // Corners of the square are blue; the top-left one lies under the first bubble's cell,
    // whose black corner the colour key left out.
    EXPECT_EQ(backAt(0, kOffsetY), kTileBlue);
    EXPECT_EQ(backAt(0, kOffsetY + kSide - 1), kTileBlue);
    EXPECT_EQ(backAt(kSide - 1, kOffsetY + kSide - 1), kTileBlue);
    EXPECT_EQ(backAt(120, kOffsetY + 180), kTileMagenta);
    EXPECT_EQ(backAt(10, kOffsetY + 180), kTileBlue);
}

TEST_F(RealFrame, BubblePixelsLandInsideTheirRectangleAndBlackIsLeftOut) {
    composeFrame();
    // The blue bubble at (160, 32) of the level: cell {32, 64, 64, 96}, drawn on
    // {60, 0, 90, 30} of the board square. Its rows above the next level row's cells are its own.
    int own = 0;
    for (int y = 0; y < 25; ++y) {
        for (int x = 60; x < 90; ++x) {
            // Nearest sample of 32 onto 30 pixels.
            const std::uint32_t sprite =
                spriteAt(32 + ((2 * (x - 60) + 1) * 32) / 60, 64 + ((2 * y + 1) * 32) / 60);
            const std::uint32_t pixel = backAt(x, kOffsetY + y);
            if (sprite != 0) {
                ASSERT_EQ(pixel, sprite) << x << "," << y;
                ++own;
            } else {
                ASSERT_TRUE(pixel == kTileBlue || pixel == kTileMagenta) << x << "," << y;
            }
        }
    }
    EXPECT_GT(own, 25 * 30 / 2);
    const std::uint32_t ball = backAt(66, kOffsetY + 15); // beside the white dot mark
    EXPECT_GT(ball & 0xFF, 2 * ((ball >> 16) & 0xFF)) << "a blue ball's shaded pixel";
}

TEST_F(RealFrame, PresentShowsTheFrameOnTheScreen) {
    composeFrame();
    PresentFrame();
    const machine::ScreenPixels& screen = machine::screen().pixels;
    for (const auto& [x, y] : {std::pair{0, 0}, {75, kOffsetY + 15}, {120, kOffsetY + 180}}) {
        EXPECT_EQ(screen[y * 240 + x], backAt(x, y)) << x << "," << y;
    }
}

} // namespace
