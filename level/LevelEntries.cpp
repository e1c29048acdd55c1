// Entries are split at ';' and CR, each read as "tag x y colour".
#include "level/LevelEntries.h"

#include <windows.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr WCHAR kCarriageReturn = u'\r';
constexpr WCHAR kEntrySeparator = u';';
constexpr WCHAR kCommentMark = u'#';
constexpr int kFieldCount = 4;

bool endsEntry(WCHAR c) {
    return c == kEntrySeparator || c == kCarriageReturn || c == 0;
}

bool isColorIndex(int color) {
    return color >= 0 && color <= 7;
}

// A position that is not finite could never be placed, drawn or touched, so it gives no bubble.
EntryFate fateOf(int assigned, const LevelEntry& entry) {
    if (assigned == EOF) {
        return EntryFate::Blank;
    }
    if (assigned < kFieldCount) {
        return EntryFate::FieldsMissing;
    }
    if (!isColorIndex(entry.color)) {
        return EntryFate::ColorOutOfRange;
    }
    if (!std::isfinite(entry.x) || !std::isfinite(entry.y)) {
        return EntryFate::PositionNotFinite;
    }
    return EntryFate::Bubble;
}

void readFields(const WCHAR* units, LevelEntry& entry) {
    WCHAR tag[8] = {};
    int assigned = swscanf(units, TEXT("%4s %f %f %d"), tag, &entry.x, &entry.y, &entry.color);
    for (int i = 0; i < 4 && tag[i] != 0; ++i) {
        entry.tag[i] = static_cast<char16_t>(tag[i]);
    }
    entry.fieldsRead = assigned == EOF ? 0 : assigned;
    entry.fate = fateOf(assigned, entry);
}

} // namespace

std::size_t readLevelEntries(const char16_t* text,
                             const std::function<void(const LevelEntry&)>& onEntry) {
    std::size_t i = 0;
    while (text[i] != 0) {
        LevelEntry entry;
        entry.start = i;
        if (text[i] == kCommentMark) {
            while (text[i] != kCarriageReturn && text[i] != 0) {
                ++i;
            }
            entry.fate = EntryFate::Comment;
        } else {
            // A longer run is cut after 63 units; the separator skip below then drops the 64th.
            WCHAR units[kLongestEntry + 1] = {};
            int length = 0;
            while (!endsEntry(text[i]) && length < kLongestEntry) {
                units[length++] = text[i++];
            }
            entry.cut = !endsEntry(text[i]);
            if (length > 0) {
                readFields(units, entry);
            }
        }
        entry.length = i - entry.start;
        onEntry(entry);
        if (text[i] != 0) {
            ++i;
        }
    }
    return i;
}
