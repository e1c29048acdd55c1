// Where the screen was written, as its writers say, and what a backend showing it must show again.
#include "machine/ShownScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace machine {
bool operator==(const ScreenRect& a, const ScreenRect& b) {
    return std::tie(a.left, a.top, a.right, a.bottom) == std::tie(b.left, b.top, b.right, b.bottom);
}
} // namespace machine

namespace {

using machine::Screen;
using machine::ScreenRect;
using machine::ShownScreen;

std::vector<ScreenRect> since(const Screen& screen, std::uint64_t mark) {
    std::vector<ScreenRect> out;
    screen.changedSince(mark, out);
    return out;
}

void paint(Screen& screen, const ScreenRect& area, std::uint32_t color) {
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            screen.pixels[static_cast<std::size_t>(y) * screen.width + x] = color;
        }
    }
    screen.changed(area);
}

// Each new size after a painted one, smaller and larger: memory the screen had before must not
// show through.
TEST(Screen, IsAllBlackAfterEveryResize) {
    Screen screen;
    for (const auto& [width, height] :
         {std::pair{40, 30}, {40, 30}, {20, 10}, {40, 30}, {64, 48}}) {
        paint(screen, {0, 0, screen.width, screen.height}, 0xFFFFFFFF);
        screen.resize(width, height);
        ASSERT_EQ(screen.pixels.size(), static_cast<std::size_t>(width) * height);
        EXPECT_TRUE(std::all_of(screen.pixels.begin(), screen.pixels.end(),
                                [](std::uint32_t pixel) { return pixel == 0; }))
            << width << "x" << height;
    }
}

TEST(Screen, ListsTheAreasWrittenAfterAMarkClippedToTheScreen) {
    Screen screen;
    screen.resize(40, 30);
    const std::uint64_t mark = screen.changeCount();
    EXPECT_TRUE(since(screen, mark).empty());
    screen.changed({-5, 2, 10, 8});
    screen.changed({50, 0, 60, 10}); // off the screen: no change at all
    screen.changed({3, 3, 3, 9});    // empty
    screen.changed({30, 20, 45, 35});
    EXPECT_EQ(since(screen, mark), (std::vector<ScreenRect>{{0, 2, 10, 8}, {30, 20, 40, 30}}));
    EXPECT_EQ(since(screen, mark + 1), (std::vector<ScreenRect>{{30, 20, 40, 30}}));
    EXPECT_TRUE(since(screen, screen.changeCount()).empty());
}

TEST(Screen, AnswersTheWholeScreenWhenItNoLongerKnowsEveryChange) {
    Screen screen;
    screen.resize(40, 30);
    const std::uint64_t beforeMany = screen.changeCount();
    for (std::size_t i = 0; i < Screen::kKeptChanges; ++i) {
        screen.changed({1, 1, 2, 2});
    }
    EXPECT_EQ(since(screen, beforeMany), (std::vector<ScreenRect>{{0, 0, 40, 30}}));
    EXPECT_EQ(since(screen, beforeMany + 1).size(), Screen::kKeptChanges - 1);

    const std::uint64_t beforeResize = screen.changeCount();
    screen.changed({1, 1, 2, 2});
    screen.resize(30, 40);
    EXPECT_EQ(since(screen, beforeResize), (std::vector<ScreenRect>{{0, 0, 30, 40}}));
}

TEST(ShownScreen, ShowsAgainOnlyTheRowsOfWrittenAreasThatDiffer) {
    Screen screen;
    screen.resize(40, 30);
    ShownScreen shown;
    EXPECT_EQ(shown.takeChanges(screen), (std::vector<ScreenRect>{{0, 0, 40, 30}}));
    EXPECT_TRUE(shown.takeChanges(screen).empty());

    // Drawn again the same, as the chrome is at every present: nothing to show.
    paint(screen, {0, 0, 40, 5}, 0);
    EXPECT_TRUE(shown.takeChanges(screen).empty());

    // An area whose middle rows changed shows those rows at its width.
    screen.pixels[7 * 40 + 12] = 0x123456;
    screen.pixels[9 * 40 + 15] = 0x123456;
    screen.changed({10, 5, 20, 15});
    paint(screen, {30, 20, 35, 25}, 0xFFFFFF);
    EXPECT_EQ(shown.takeChanges(screen),
              (std::vector<ScreenRect>{{10, 7, 20, 10}, {30, 20, 35, 25}}));
    EXPECT_TRUE(shown.takeChanges(screen).empty());

    // A turn keeps the pixel count but not the rows; a lost texture shows everything again.
    screen.resize(30, 40);
    EXPECT_EQ(shown.takeChanges(screen), (std::vector<ScreenRect>{{0, 0, 30, 40}}));
    shown.forget();
    EXPECT_EQ(shown.takeChanges(screen), (std::vector<ScreenRect>{{0, 0, 30, 40}}));
}

} // namespace
