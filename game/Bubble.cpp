/*
 * Moves a single bubble and tests its contact with another. Velocity is in field units per second
 * if dt is in seconds, and zero velocity is what counts as resting.
 */
#include "game/Bubble.h"

#include "game/Field.h"

namespace {
// 64 squared, so touches needs no square root: centres exactly 64 apart still touch.
constexpr float kTouchDistanceSquared = 4096.0f;
constexpr float kFallSpeed = 900.0f;
} // namespace

Bubble::Bubble(int color, float x, float y)
    : falling(false), color_(color), x(x), y(y), vx(0.0f), vy(0.0f) {
}

void Bubble::setVelocity(float newVx, float newVy) {
    vx = newVx;
    vy = newVy;
}

bool Bubble::isMoving() const {
    return vx != 0.0f || vy != 0.0f;
}

void Bubble::startFalling() {
    falling = true;
    setVelocity(0.0f, kFallSpeed);
}

bool Bubble::touches(const Bubble* other) const {
    if (falling || other == nullptr || other->falling || other == this) {
        return false;
    }
    const float dx = x - other->x;
    const float dy = y - other->y;
    return dx * dx + dy * dy <= kTouchDistanceSquared;
}

void Bubble::move(float dt) {
    x = x + vx * dt;
    y = y + vy * dt;
    // Walls take the overshoot off and turn vx inwards only; a bubble already heading inwards keeps
    // it.
    if (x - kBubbleRadius < 0.0f) {
        x = x - (x - kBubbleRadius);
        if (vx < 0.0f) {
            vx = -vx;
        }
    }
    if (x + kBubbleRadius > kFieldSize) {
        x = x - ((x + kBubbleRadius) - kFieldSize);
        if (vx > 0.0f) {
            vx = -vx;
        }
    }
    // Reaching the ceiling stops the bubble on the line, even when a wall has just turned vx.
    if (y < kCeilingLine) {
        y = kCeilingLine;
        vx = 0.0f;
        vy = 0.0f;
    }
}
