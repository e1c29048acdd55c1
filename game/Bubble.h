// One ball on the 512 x 512 playfield: colour index, centre and velocity in board units.
// All arithmetic is single precision.
#pragma once

#include <utility>

class Bubble {
  public:
    Bubble(int color, float x, float y);

    int color() const { return color_; }
    bool isFalling() const { return falling; }
    std::pair<float, float> position() const { return {x, y}; }
    std::pair<float, float> velocity() const { return {vx, vy}; }
    void setVelocity(float newVx, float newVy);
    bool isMoving() const;
    // other may be null.
    bool touches(const Bubble* other) const;
    void move(float dt);

  private:
    // Only the board sets a bubble falling, so that it lists every falling bubble.
    friend class Board;
    void startFalling();

    bool falling;
    int color_;
    float x;
    float y;
    float vx;
    float vy;
};
