// The level text read entry by entry: where each entry lies in the text, what was read from it
// and what it gives. The game keeps only the bubbles (Board::parseLevel); the level makers' tool
// shows every entry, so both see the one reading.
#pragma once

#include <cstddef>
#include <functional>

enum class EntryFate {
    Bubble,            // tag, x, y and a colour index of 0..7
    Comment,           // starts with '#': skipped up to the next CR, ';' included
    Blank,             // empty or white space only
    FieldsMissing,     // fewer than the four fields read
    ColorOutOfRange,   // four fields, but a colour index outside 0..7
    PositionNotFinite, // four fields, but x or y infinite or not a number
};

// The most code units an entry holds; a longer run is cut after them.
constexpr int kLongestEntry = 63;

struct LevelEntry {
    std::size_t start = 0;  // index of its first code unit in the text
    std::size_t length = 0; // code units it spans (a comment: up to its CR or the end of the text)
    // It ran on past 63 units: the unit at start + 63 is lost, and the next entry starts after it.
    bool cut = false;
    EntryFate fate = EntryFate::Blank;
    int fieldsRead = 0;   // how many of tag, x, y and colour were read, in that order
    char16_t tag[5] = {}; // zero-terminated; the fields not read keep these values
    float x = 0.0f;
    float y = 0.0f;
    int color = -1;
};

// Reads the zero-terminated text and calls onEntry for each entry, in text order. Returns the
// index of the zero that ends the text.
std::size_t readLevelEntries(const char16_t* text,
                             const std::function<void(const LevelEntry&)>& onEntry);
