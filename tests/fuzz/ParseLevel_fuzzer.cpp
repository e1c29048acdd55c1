// Any bytes as a level file: the text is laid out as the loader lays it out (raw UTF-16LE, then
// zeros), and whatever the board ends up holding must be a layout the game can play with.
#include "game/Board.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char16_t> text((size + 4 + 1) / sizeof(char16_t), 0);
    if (size != 0) {
        std::memcpy(text.data(), data, size);
    }

    Board board;
    board.addBubble(3, 10.0f, 10.0f);
    board.parseLevel(text.data());

    for (const Bubble* bubble : board.bubbles()) {
        auto [x, y] = bubble->position();
        if (bubble->color() < 0 || bubble->color() > 7 || !std::isfinite(x) || !std::isfinite(y)) {
            __builtin_trap();
        }
    }
    bool empty = board.bubbles().empty();
    if (board.flying() != nullptr || (empty != (board.loaded() == nullptr)) ||
        (!empty && board.loaded() != board.bubbles()[board.bubbles().size() - 1])) {
        __builtin_trap();
    }
    return 0;
}
