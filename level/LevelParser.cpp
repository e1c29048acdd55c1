// The level text as the board's bubbles: every entry that reads as one, in text order.
#include "game/Board.h"
#include "level/LevelEntries.h"

void Board::parseLevel(const char16_t* text) {
    clear();
    readLevelEntries(text, [this](const LevelEntry& entry) {
        if (entry.fate == EntryFate::Bubble) {
            addBubble(entry.color, entry.x, entry.y);
        }
    });
    if (!bubbles().empty()) {
        loadNext(bubbles().front()->color());
        pickNextColor();
    }
}
