#include "Damage.h"

#include "coredll/user/Rects.h"

#include <algorithm>

namespace ddraw {
namespace {

using coredll::sameRect;

// More parts than this are merged: each part walks the whole draw list.
constexpr std::size_t kMostParts = 16;

bool sameDraw(const PendingDraw& a, const PendingDraw& b) {
    return a.fill == b.fill && sameRect(a.destination, b.destination) && sameRect(a.clip, b.clip) &&
           a.color == b.color && a.source == b.source && a.sourceVersion == b.sourceVersion &&
           sameRect(a.sourceRect, b.sourceRect) && a.keyed == b.keyed &&
           a.key.dwColorSpaceLowValue == b.key.dwColorSpaceLowValue &&
           a.key.dwColorSpaceHighValue == b.key.dwColorSpaceHighValue;
}

RECT bounds(const RECT& a, const RECT& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

void Damage::add(const RECT& part) {
    RECT merged = part;
    while (!isEmpty(merged)) {
        // Parts that touch become one, so that no pixel is composed twice.
        auto other = std::find_if(parts.begin(), parts.end(), [&](const RECT& each) {
            return each.left <= merged.right && merged.left <= each.right &&
                   each.top <= merged.bottom && merged.top <= each.bottom;
        });
        if (other == parts.end() && parts.size() < kMostParts) {
            parts.push_back(merged);
            return;
        }
        if (other == parts.end()) {
            other = parts.end() - 1; // all taken: joins the last, most often its neighbour
        }
        merged = bounds(*other, merged);
        parts.erase(other);
    }
}

void Damage::addDiffering(const std::vector<PendingDraw>& draws) {
    // Draws matched in order to the same draws of the last frame write the same pixels: a pixel
    // that no unmatched draw of either frame writes comes out as it was. Matched from the end
    // back, then from the start on, passing over a draw that came or went.
    const auto addDraw = [&](const PendingDraw& draw) {
        add(intersection(moved(draw.clip, previousDx, previousDy), previousArea));
    };
    std::size_t n = draws.size();
    std::size_t m = previous.size();
    for (; n > 0 && m > 0 && sameDraw(draws[n - 1], previous[m - 1]); --n, --m) {
    }
    for (std::size_t i = 0, j = 0; i < n || j < m;) {
        if (i < n && j < m && sameDraw(draws[i], previous[j])) {
            ++i, ++j;
            continue;
        }
        const bool went = i < n && j + 1 < m && sameDraw(draws[i], previous[j + 1]);
        const bool came = !went && j < m && i + 1 < n && sameDraw(draws[i + 1], previous[j]);
        if (i < n && !went) {
            addDraw(draws[i++]);
        }
        if (j < m && !came) {
            addDraw(previous[j++]);
        }
    }
}

const std::vector<RECT>& Damage::partsToCompose(const std::vector<PendingDraw>& draws,
                                                const RECT& area, int dx, int dy) {
    parts.clear();
    // A new screen size counts as a change of the whole screen.
    if (!known || !sameRect(area, previousArea) || dx != previousDx || dy != previousDy) {
        parts.push_back(area);
    } else {
        written.clear();
        machine::screen().changedSince(screenMark, written);
        for (const machine::ScreenRect& each : written) {
            add(intersection({each.left, each.top, each.right, each.bottom}, area));
        }
        addDiffering(draws);
    }
    previousArea = area;
    previousDx = dx;
    previousDy = dy;
    return parts;
}

void Damage::composed(const std::vector<PendingDraw>& draws) {
    machine::Screen& screen = machine::screen();
    for (const RECT& part : parts) {
        screen.changed({part.left, part.top, part.right, part.bottom});
    }
    // Reserved at the first frame, so that later ones allocate nothing.
    parts.reserve(kMostParts);
    written.reserve(machine::Screen::kKeptChanges);
    previous.reserve(draws.capacity());
    previous = draws;
    screenMark = screen.changeCount();
    known = true;
}

} // namespace ddraw
