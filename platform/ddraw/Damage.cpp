#include "Damage.h"

#include "coredll/user/Rects.h"

#include <algorithm>
#include <utility>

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

// What merging b into a adds to a.
std::int64_t growth(const RECT& a, const RECT& b) {
    const RECT both = bounds(a, b);
    return (std::int64_t{both.right} - both.left) * (std::int64_t{both.bottom} - both.top) -
           (std::int64_t{a.right} - a.left) * (std::int64_t{a.bottom} - a.top);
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
            other = std::min_element(parts.begin(), parts.end(), [&](const RECT& a, const RECT& b) {
                return growth(a, merged) < growth(b, merged);
            });
        }
        merged = bounds(*other, merged);
        parts.erase(other);
    }
}

void Damage::addDiffering(const std::vector<PendingDraw>& draws) {
    // Draws before the first difference and after the last one are the same draws over the
    // same pixels; a pixel no other draw of either frame writes comes out as it was.
    std::size_t lead = 0;
    while (lead < draws.size() && lead < previous.size() && sameDraw(draws[lead], previous[lead])) {
        ++lead;
    }
    std::size_t trail = 0;
    while (trail < draws.size() - lead && trail < previous.size() - lead &&
           sameDraw(draws[draws.size() - 1 - trail], previous[previous.size() - 1 - trail])) {
        ++trail;
    }
    for (const std::vector<PendingDraw>* list : {&draws, &std::as_const(previous)}) {
        for (std::size_t i = lead; i + trail < list->size(); ++i) {
            add(intersection(moved((*list)[i].clip, previousDx, previousDy), previousArea));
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
