/*
 * Holds the process's one screen and a numbered ring of the areas written to it. Writers report an
 * area through changed, which clips and numbers it; readers keep a number as their mark and have
 * changedSince replay what came later. When the ring can't answer, the reader gets the whole
 * screen instead.
 */
#include "Screen.h"

#include <algorithm>

namespace machine {
namespace {

ClientAreaQuery clientAreaQuery = nullptr;

} // namespace

void Screen::resize(int newWidth, int newHeight) {
    width = newWidth > 0 ? newWidth : 0;
    height = newHeight > 0 ? newHeight : 0;
    pixels = ScreenPixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    changed({0, 0, width, height});
    lastResize = changes;
}

int Screen::scaled(int standardPixels) const {
    std::int64_t product = std::int64_t{standardPixels} * dpi;
    // The division truncates, so half the divisor is added with the product's sign: at 144 dpi, 5
    // gives (720 + 48) / 96 = 8, and -5 gives -8.
    std::int64_t half = product < 0 ? -kStandardDpi / 2 : kStandardDpi / 2;
    return static_cast<int>((product + half) / kStandardDpi);
}

void Screen::changed(const ScreenRect& area) {
    const ScreenRect clipped{std::max(area.left, 0), std::max(area.top, 0),
                             std::min(area.right, width), std::min(area.bottom, height)};
    if (clipped.left >= clipped.right || clipped.top >= clipped.bottom) {
        return;
    }
    ++changes;
    recent[changes % kKeptChanges] = clipped;
}

void Screen::changedSince(std::uint64_t mark, std::vector<ScreenRect>& out) const {
    if (mark >= changes) {
        return;
    }
    // Areas recorded before the last resize carry the old size's coordinates, so a mark from
    // before it can't be answered from the ring.
    if (changes - mark >= kKeptChanges || mark < lastResize) {
        out.push_back({0, 0, width, height});
        return;
    }
    for (std::uint64_t n = mark + 1; n <= changes; ++n) {
        out.push_back(recent[n % kKeptChanges]);
    }
}

Screen& screen() {
    static Screen theScreen;
    return theScreen;
}

void setClientAreaQuery(ClientAreaQuery query) {
    clientAreaQuery = query;
}

bool clientAreaOnScreen(const void* window, std::int32_t ltrb[4]) {
    return clientAreaQuery != nullptr && clientAreaQuery(window, ltrb);
}

} // namespace machine
