#include "game/Game.h"

#include "app/AimControl.h"
#include "device/Feedback.h"
#include "game/Board.h"
#include "game/Field.h"
#include "game/Searches.h"
#include "level/LevelLoader.h"

#include <cmath>

namespace {

constexpr float kContactDistance = 64.0f;
constexpr int kClearedCount = 1;
constexpr int kRestartLevel = 0;

// Square root of a single-precision sum, taken in double.
float length(float dx, float dy) {
    return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

} // namespace

Game::Game(Board* board, AimControl* aim, Feedback* feedback)
    : aim(aim), feedback(feedback), board(board) {
}

void Game::step(float dt) {
    fireIfRequested();
    moveFallingBubbles(dt);
    moveFlyingBubble(dt);
    restartIfCleared();
}

// A request is consumed, and pulses, also when nothing is loaded to fire.
void Game::fireIfRequested() {
    if (!aim->isFireRequested()) {
        return;
    }
    board->fire(aim->getAngle());
    aim->clearFireRequest();
    feedback->pulseFire();
}

// Moves every falling bubble and takes those below the board off it, however many leave together.
void Game::moveFallingBubbles(float dt) {
    board->destroyFallingIf([dt](Bubble* bubble) {
        bubble->move(dt);
        return bubble->position().second > kFieldSize;
    });
}

void Game::moveFlyingBubble(float dt) {
    Bubble* flying = board->flying();
    if (flying == nullptr) {
        return;
    }
    flying->move(dt);
    auto [vx, vy] = flying->velocity();
    std::optional<BubbleList> contacts = findContacts(*board, flying);
    if (!contacts) {
        // Stopped by the ceiling without touching anything: it rests there, nothing to release.
        if (vx == 0.0f && vy == 0.0f) {
            land();
        }
        return;
    }
    snapBack(flying, *contacts);
    std::optional<BubbleList> cluster = findCluster(*board, flying);
    land();
    if (cluster) {
        releaseCluster(*cluster);
    }
    restartIfTooLow();
}

// Moves the bubble back along its line of flight until it just touches each contact. A bubble
// the ceiling has already stopped has no line of flight and stays where it is.
void Game::snapBack(Bubble* flying, const BubbleList& contacts) {
    for (Bubble* contact : contacts) {
        if (!contact->touches(flying)) {
            continue;
        }
        auto [cx, cy] = contact->position();
        auto [fx, fy] = flying->position();
        float overlap = kContactDistance - length(cx - fx, cy - fy);
        if (overlap == 0.0f) {
            continue;
        }
        auto [vx, vy] = flying->velocity();
        float speed = length(vx, vy);
        if (speed == 0.0f) {
            continue;
        }
        flying->setVelocity(-vx, -vy);
        flying->move(overlap / speed);
        flying->setVelocity(vx, vy);
    }
}

void Game::land() {
    board->settleFlying();
    feedback->pulseStick();
    board->loadNext(board->nextColor());
    board->pickNextColor();
    feedback->showColor(board->nextColor());
}

// The cluster falls, and with it every resting bubble the ceiling no longer holds; the new
// launcher bubble stays.
void Game::releaseCluster(const BubbleList& cluster) {
    for (Bubble* bubble : cluster) {
        board->startFalling(*bubble);
    }
    // The support set lists its bubbles in board order, so one walk over both answers every
    // membership question; asking the list each time would make a big board's landing quadratic.
    BubbleList supported = findSupported(*board);
    auto nextSupported = supported.begin();
    for (Bubble* bubble : board->bubbles()) {
        if (nextSupported != supported.end() && *nextSupported == bubble) {
            ++nextSupported;
            continue;
        }
        if (bubble != board->loaded() && bubble->velocity().second == 0.0f) {
            board->startFalling(*bubble);
        }
    }
}

void Game::restartIfTooLow() {
    Bubble* lowest = board->lowestSettledBubble();
    if (lowest != nullptr && lowest->position().second > kLauncherLine) {
        loadLevel(board, kRestartLevel);
    }
}

void Game::restartIfCleared() {
    if (board->bubbleCount() <= kClearedCount) {
        loadLevel(board, kRestartLevel);
    }
}
