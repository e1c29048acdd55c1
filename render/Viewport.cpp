/*
 * Turns board positions into sprite blits at one fixed scale. The constructor settles the scale,
 * the sprite size and the sheet row; each queued bubble then only needs its colour to pick a cell
 * and its position to place it.
 */
#include "render/Viewport.h"

#include "game/Bubble.h"
#include "render/DrawList.h"
#include "render/Truncate.h"

#include <iterator>

namespace {

struct SpriteRow {
    int minimumSize; // smallest on-screen size drawn from this row
    int y;
    int cell;
};

// Rows of the sprite sheet, largest first; the 4-pixel row is never used.
constexpr SpriteRow spriteRows[] = {{48, 0, 64}, {24, 64, 32}, {12, 96, 16}, {0, 112, 8}};

} // namespace

Viewport::Viewport(float boardSize, float bubbleRadius, float side, DrawList* drawList)
    : scale(side / boardSize), boardSize(boardSize), drawList(drawList) {
    // The radius loses its fraction before scaling. A radius of 32 on a 512-unit board with a
    // 240-pixel side gives 64 * 0.46875 = 30 pixels.
    const float diameter = static_cast<float>(truncateToInt(bubbleRadius)) * 2.0f;
    spriteWidth = truncateToInt(diameter * scale);
    spriteHeight = spriteWidth;
    halfSize = spriteWidth / 2;
    const SpriteRow* row = spriteRows;
    // Stops at the last row at the latest, whatever the size. 30 fails 48 but meets 24, so the
    // 32-pixel cells at y 64 are used.
    while (row != std::end(spriteRows) - 1 && spriteWidth < row->minimumSize) {
        ++row;
    }
    cellOriginX = 0;
    cellOriginY = row->y;
    cellStepX = row->cell;
    cellStepY = 0;
    cellWidth = row->cell;
    cellHeight = row->cell;
}

void Viewport::queueBubble(const Bubble& bubble) {
    const auto [x, y] = bubble.position();
    queueSprite(bubble.color(), x, y);
}

void Viewport::queueSprite(int color, float x, float y) {
    RECT source;
    source.left = cellOriginX + cellStepX * color;
    source.top = cellOriginY + cellStepY * color;
    source.right = source.left + cellWidth;
    source.bottom = source.top + cellHeight;

    const float half = static_cast<float>(halfSize);
    RECT destination;
    // The position is cut to whole board units before scaling, so fractional movement does not
    // show.
    destination.left = truncateToInt(static_cast<float>(truncateToInt(x)) * scale - half);
    destination.top = truncateToInt(static_cast<float>(truncateToInt(y)) * scale - half);
    destination.right = saturatingAdd(destination.left, spriteWidth);
    destination.bottom = saturatingAdd(destination.top, spriteHeight);
    drawList->add(source, destination);
}
