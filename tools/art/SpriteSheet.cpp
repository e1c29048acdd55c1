#include "SpriteSheet.h"

#include "Bubble.h"

#include <cstdlib>

namespace {

struct BubbleRow {
    int y;
    int size;
};

constexpr BubbleRow bubbleRows[] = {{0, 64}, {64, 32}, {96, 16}, {112, 8}, {120, 4}};

// Period of the diamond pattern, and how far each diamond reaches from its centre (corner to
// corner 2 * reach + 1 pixels), leaving blue corners between neighbours.
constexpr int kTilePeriod = 80;
constexpr int kDiamondReach = 34;

void drawTile(Image& sheet) {
    const int left = 0, top = 128, right = 159, bottom = 287;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            // Diamonds centred at (40, 168) + multiples of the period.
            const int dx = std::abs((x % kTilePeriod) - 40);
            const int dy = std::abs(((y - 128) % kTilePeriod) - 40);
            sheet.set(x, y, dx + dy <= kDiamondReach ? kTileMagenta : kTileBlue);
        }
    }
}

void drawFiller(Image& sheet) {
    const int last = kSheetWidth - 1;
    sheet.fill(256, 64, last, 95, kFillerGreen);
    sheet.fill(128, 96, last, 111, kFillerGreen);
    sheet.fill(64, 112, last, 119, kFillerGreen);
    sheet.fill(32, 120, last, 123, kFillerWhite);
    sheet.fill(0, 124, last, 127, kFillerWhite);
    sheet.fill(160, 128, last, 207, kFillerWhite);
    sheet.fill(160, 208, last, kSheetHeight - 1, kFillerNearBlack);
    sheet.fill(0, 288, 159, kSheetHeight - 1, kFillerNearBlack);
}

} // namespace

Image drawSpriteSheet() {
    Image sheet(kSheetWidth, kSheetHeight);
    for (const BubbleRow& row : bubbleRows) {
        for (int color = 0; color < 8; ++color) {
            // The 4-pixel row is too small for any mark.
            paintBubble(sheet, color * row.size, row.y, row.size, color, row.size >= 8);
        }
    }
    drawTile(sheet);
    drawFiller(sheet);
    return sheet;
}
