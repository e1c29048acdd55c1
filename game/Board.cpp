/*
 * Keeps the bubbles' ownership and the raw pointers into it consistent. bubbles_ owns each bubble,
 * while falling_, loaded_ and flying_ only refer to bubbles in it, so code that deletes one must
 * clear those references as well. A launcher bubble passes from loadNext through fire to
 * settleFlying without leaving bubbles_; only the references and its velocity change.
 */
#include "game/Board.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {
constexpr float kLauncherX = 256.0f;
constexpr float kLauncherY = 480.0f;
constexpr double kShotSpeed = 600.0;
constexpr int kColorCount = 8;

bool isColorIndex(int color) {
    return color >= 0 && color < kColorCount;
}
} // namespace

Board::~Board() {
    clear();
}

Bubble* Board::addBubble(int color, float x, float y) {
    Bubble* bubble = new Bubble(color, x, y);
    bubbles_.append(bubble);
    return bubble;
}

void Board::startFalling(Bubble& bubble) {
    // The test must come before the bubble's flag is set, or the bubble would never be listed.
    if (!bubble.isFalling()) {
        falling_.push_back(&bubble);
    }
    bubble.startFalling();
}

void Board::destroyFallingFrom(std::size_t firstLeaving) {
    const auto leaving = falling_.begin() + static_cast<std::ptrdiff_t>(firstLeaving);
    // Sorting by address allows a binary search per bubble; std::less is used because plain <
    // gives no guaranteed order for unrelated pointers. The falling order is lost only for bubbles
    // about to go.
    std::sort(leaving, falling_.end(), std::less<Bubble*>());
    // Removal comes before deletion because the predicate still reads each bubble. Testing
    // isFalling first spares the others the search.
    bubbles_.removeIf([&](Bubble* bubble) {
        return bubble->isFalling() &&
               std::binary_search(leaving, falling_.end(), bubble, std::less<Bubble*>());
    });
    for (auto it = leaving; it != falling_.end(); ++it) {
        destroy(*it);
    }
    falling_.erase(leaving, falling_.end());
}

void Board::destroy(Bubble* bubble) {
    if (loaded_ == bubble) {
        loaded_ = nullptr;
    }
    if (flying_ == bubble) {
        flying_ = nullptr;
    }
    delete bubble;
}

void Board::clear() {
    for (Bubble* bubble : bubbles_) {
        delete bubble;
    }
    bubbles_.clear();
    falling_.clear();
    loaded_ = nullptr;
    flying_ = nullptr;
}

void Board::loadNext(int color) {
    loaded_ = addBubble(color, kLauncherX, kLauncherY);
}

void Board::fire(float angleDegrees) {
    if (loaded_ == nullptr) {
        return;
    }
    // The degree conversion uses this truncated pi on purpose; the aim control converts the same
    // way.
    const float radians =
        static_cast<float>(static_cast<double>(angleDegrees) / 360.0 * 2.0 * 3.1415926535);
    const double c = std::cos(static_cast<double>(radians));
    const double s = std::sin(static_cast<double>(radians));
    // Angle 0 shoots straight up, since y grows downwards: velocity (0, -600). At 90 degrees it is
    // about (600, 0).
    loaded_->setVelocity(static_cast<float>(kShotSpeed * s), static_cast<float>(-kShotSpeed * c));
    flying_ = loaded_;
    loaded_ = nullptr;
}

void Board::settleFlying() {
    if (flying_ == nullptr) {
        return;
    }
    flying_->setVelocity(0.0f, 0.0f);
    flying_ = nullptr;
}

std::uint32_t Board::colorSet() const {
    std::uint32_t mask = 0;
    for (const Bubble* bubble : bubbles_) {
        // Colours outside 0..7 are left out, which also keeps the shift within range.
        if (isColorIndex(bubble->color())) {
            mask |= 1u << bubble->color();
        }
    }
    return mask;
}

void Board::pickNextColor() {
    const std::uint32_t mask = colorSet();
    int count = 0;
    for (int color = 0; color < kColorCount; ++color) {
        if (mask & (1u << color)) {
            ++count;
        }
    }
    // With no colours on the board the previous choice stays, and the modulo below never divides
    // by zero.
    if (count == 0) {
        return;
    }
    // Picks the nth colour present: with colours 1, 4 and 6 on the board and remaining 1, colour 1
    // is skipped and 4 chosen.
    int remaining = std::rand() % count;
    for (int color = 0; color < kColorCount; ++color) {
        if (!(mask & (1u << color))) {
            continue;
        }
        if (remaining == 0) {
            nextColor_ = color;
            return;
        }
        --remaining;
    }
}

Bubble* Board::lowestSettledBubble() const {
    // Lowest on screen means the largest y. A bubble must lie below y = 0 to count, ties keep the
    // earlier one, and null means none qualified. The bubble in flight is excluded by isMoving.
    Bubble* best = nullptr;
    float bestY = 0.0f;
    for (Bubble* bubble : bubbles_) {
        if (bubble->isFalling() || bubble->isMoving() || bubble == loaded_) {
            continue;
        }
        const float y = bubble->position().second;
        if (y > bestY) {
            best = bubble;
            bestY = y;
        }
    }
    return best;
}

int Board::bubbleCount() const {
    return static_cast<int>(bubbles_.size());
}
