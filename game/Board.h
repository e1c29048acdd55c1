// The playfield's content: every bubble in creation order (the Board owns them), the launcher
// bubble, the bubble in flight and the colour the next launcher bubble gets.
#pragma once

#include "game/Bubble.h"
#include "game/BubbleList.h"

#include <cstdint>

class Board {
  public:
    Board() = default;
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    BubbleList& bubbles() { return bubbles_; }
    const BubbleList& bubbles() const { return bubbles_; }
    Bubble* loaded() const { return loaded_; }
    Bubble* flying() const { return flying_; }
    int nextColor() const { return nextColor_; }

    Bubble* addBubble(int color, float x, float y);
    // Calls leaves(bubble) once for every bubble, in list order, and takes each bubble for which
    // it is true off the list and destroys it at once; the others keep their order.
    template <class Leaves> void destroyBubblesIf(Leaves leaves);
    void clear();
    void loadNext(int color);
    void fire(float angleDegrees);
    void settleFlying();
    std::uint32_t colorSet() const;
    void pickNextColor();
    Bubble* lowestSettledBubble() const;
    int bubbleCount() const;

    // Fills the board from a level text (zero-terminated UTF-16 code units); defined in level/.
    void parseLevel(const char16_t* text);

  private:
    // Never leave the launcher or flight reference pointing at a destroyed bubble.
    void destroy(Bubble* bubble);

    BubbleList bubbles_;
    Bubble* loaded_ = nullptr;
    Bubble* flying_ = nullptr;
    int nextColor_ = 0;
};

template <class Leaves> void Board::destroyBubblesIf(Leaves leaves) {
    bubbles_.removeIf([&](Bubble* bubble) {
        if (!leaves(bubble))
            return false;
        destroy(bubble);
        return true;
    });
}
