// The playfield's content: every bubble in creation order (the Board owns them), the falling ones
// in the order they started falling, the launcher bubble, the bubble in flight and the colour the
// next launcher bubble gets.
#pragma once

#include "game/Bubble.h"
#include "game/BubbleList.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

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
    // The board's falling bubbles, in the order they started falling: a frame walks these, not
    // the whole board.
    const std::vector<Bubble*>& falling() const { return falling_; }

    Bubble* addBubble(int color, float x, float y);
    // Sets one of this board's bubbles falling (again: its speed is reset, it is listed once).
    void startFalling(Bubble& bubble);
    // Calls leaves(bubble) once for every falling bubble, in the order they started falling, and
    // takes each bubble for which it is true off the board and destroys it; the others keep their
    // order in both lists. The whole board is walked only when some leave, once however many.
    template <class Leaves> void destroyFallingIf(Leaves leaves);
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
    // Takes falling_[firstLeaving..] off the board and destroys them.
    void destroyFallingFrom(std::size_t firstLeaving);

    BubbleList bubbles_;
    std::vector<Bubble*> falling_;
    Bubble* loaded_ = nullptr;
    Bubble* flying_ = nullptr;
    int nextColor_ = 0;
};

template <class Leaves> void Board::destroyFallingIf(Leaves leaves) {
    // Those staying move to the front in their order, those leaving gather behind them.
    std::size_t staying = 0;
    for (std::size_t i = 0; i < falling_.size(); ++i) {
        if (!leaves(falling_[i])) {
            std::swap(falling_[staying++], falling_[i]);
        }
    }
    if (staying < falling_.size()) {
        destroyFallingFrom(staying);
    }
}
