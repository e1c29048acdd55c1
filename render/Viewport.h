// Maps the board (board units) onto the board square (pixels) and picks the sprite-sheet row whose
// bubbles are nearest below the on-screen size; turns bubbles into draw-list entries. Settled once
// at construction.
#pragma once

class Bubble;
class DrawList;

class Viewport {
  public:
    Viewport(float boardSize, float bubbleRadius, float side, DrawList* drawList);

    void queueBubble(const Bubble& bubble);
    // Appends the sprite of colour index color centred at (x, y) in board units.
    void queueSprite(int color, float x, float y);
    float getScale() const { return scale; }
    float getBoardSize() const { return boardSize; }
    int getSpriteWidth() const { return spriteWidth; }
    int getCellOriginY() const { return cellOriginY; }
    int getCellWidth() const { return cellWidth; }
    int getHalfSize() const { return halfSize; }

  private:
    float scale;
    float boardSize;
    int cellOriginX;
    int cellOriginY;
    int cellStepX;
    int cellStepY;
    int cellWidth;
    int cellHeight;
    int spriteWidth;
    int spriteHeight;
    int halfSize;
    DrawList* drawList;
};
