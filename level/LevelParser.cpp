// The level text: entries split at ';' and CR, each read as "tag x y colour".
#include "game/Board.h"

#include <windows.h>

#include <cmath>

namespace {

constexpr WCHAR kCarriageReturn = u'\r';
constexpr WCHAR kEntrySeparator = u';';
constexpr WCHAR kCommentMark = u'#';
constexpr int kEntryLength = 63;

bool endsEntry(WCHAR c) {
    return c == kEntrySeparator || c == kCarriageReturn || c == 0;
}

// Adds the entry's bubble when it reads as four fields with a colour index of 0..7. A position
// that is not finite could never be placed, drawn or touched, so it adds nothing.
void addEntryBubble(Board* board, const WCHAR* entry) {
    WCHAR tag[8];
    float x = 0.0f;
    float y = 0.0f;
    int color = -1;
    if (swscanf(entry, TEXT("%4s %f %f %d"), tag, &x, &y, &color) == 4 && color >= 0 &&
        color <= 7 && std::isfinite(x) && std::isfinite(y)) {
        board->addBubble(color, x, y);
    }
}

} // namespace

void Board::parseLevel(const char16_t* text) {
    clear();
    std::size_t i = 0;
    while (text[i] != 0) {
        if (text[i] == kCommentMark) {
            while (text[i] != kCarriageReturn && text[i] != 0) {
                ++i;
            }
        } else {
            // A longer run is cut after 63 units; the separator skip below then drops the 64th.
            WCHAR entry[kEntryLength + 1] = {};
            int length = 0;
            while (!endsEntry(text[i]) && length < kEntryLength) {
                entry[length++] = text[i++];
            }
            if (length > 0) {
                addEntryBubble(this, entry);
            }
        }
        if (text[i] != 0) {
            ++i;
        }
    }
    if (!bubbles().empty()) {
        loadNext(bubbles().front()->color());
        pickNextColor();
    }
}
