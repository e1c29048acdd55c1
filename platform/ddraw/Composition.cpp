// Deferred draws: recorded by Blt on off-screen surfaces, performed when the pixels are read, or
// composed straight into the surface a plain copy of them goes to.
#include "Objects.h"

#include <algorithm>
#include <limits>

namespace ddraw {
namespace {

// Beyond this many draws without a read, the surface performs them and starts a new list.
constexpr std::size_t kMostPending = 256;

bool contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool fitsLong(std::int64_t value) {
    return value >= std::numeric_limits<LONG>::min() && value <= std::numeric_limits<LONG>::max();
}

bool fitsMoved(LONG value, int by) {
    return fitsLong(std::int64_t{value} + by);
}

bool fitsMoved(const RECT& r, int dx, int dy) {
    return fitsMoved(r.left, dx) && fitsMoved(r.right, dx) && fitsMoved(r.top, dy) &&
           fitsMoved(r.bottom, dy);
}

// whole without hole (which lies inside it): at most four rectangles.
struct Parts {
    RECT rects[4];
    int count = 0;
};

Parts outside(const RECT& whole, const RECT& hole) {
    Parts parts;
    const RECT candidates[4] = {{whole.left, whole.top, whole.right, hole.top},
                                {whole.left, hole.bottom, whole.right, whole.bottom},
                                {whole.left, hole.top, hole.left, hole.bottom},
                                {hole.right, hole.top, whole.right, hole.bottom}};
    for (const RECT& candidate : candidates) {
        if (!isEmpty(candidate)) {
            parts.rects[parts.count++] = candidate;
        }
    }
    return parts;
}

} // namespace

bool Surface::reads(const Surface* source) const {
    for (const PendingDraw& draw : pending) {
        if (draw.source == source) {
            return true;
        }
    }
    return false;
}

void Surface::aboutToChange() {
    if (pendingReaders > 0) {
        owner->finishReadersOf(this);
    }
    contentVersion = newContentVersion();
}

void Surface::dropPending() {
    for (const PendingDraw& draw : pending) {
        if (draw.source != nullptr) {
            --draw.source->pendingReaders;
        }
    }
    pending.clear();
}

void Surface::defer(const PendingDraw& draw) {
    if (isEmpty(draw.clip)) {
        return;
    }
    aboutToChange();
    if (draw.fill && contains(draw.clip, wholeOf(pixels()))) {
        dropPending(); // what was drawn before is all covered
    } else if (pending.size() >= kMostPending) {
        flush();
    }
    if (pending.empty()) {
        pending.reserve(kMostPending);
        owner->startedDeferring(this);
    }
    pending.push_back(draw);
    if (draw.source != nullptr) {
        ++draw.source->pendingReaders;
    }
}

void Surface::performPending() {
    const PixelBuffer own = pixels();
    composeInto(own, wholeOf(own), 0, 0);
    dropPending();
    owner->stoppedDeferring(this);
}

bool Surface::composesStraight(const RECT& destination, const RECT& from, int& dx, int& dy) const {
    // The first draw must be a fill over all of from, so the pixels under the list never show.
    if (pending.empty() || !pending.front().fill || !contains(pending.front().clip, from) ||
        std::int64_t{destination.right} - destination.left != from.right - from.left ||
        std::int64_t{destination.bottom} - destination.top != from.bottom - from.top) {
        return false;
    }
    const std::int64_t wideDx = std::int64_t{destination.left} - from.left;
    const std::int64_t wideDy = std::int64_t{destination.top} - from.top;
    if (!fitsLong(wideDx) || !fitsLong(wideDy)) {
        return false;
    }
    dx = static_cast<int>(wideDx);
    dy = static_cast<int>(wideDy);
    for (const PendingDraw& draw : pending) {
        if (!fitsMoved(draw.destination, dx, dy) || !fitsMoved(draw.clip, dx, dy)) {
            return false;
        }
    }
    return true;
}

const ScaledImage* Surface::scaledImageFor(const PendingDraw& draw) const {
    ScaleKey key;
    if (!scaleKeyFor(draw.destination, draw.sourceRect, draw.keyed ? &draw.key : nullptr, key)) {
        return nullptr;
    }
    const Surface& source = *draw.source;
    return source.scaledImages.find(source.pixels(), source.contentVersion, key, owner->scratch());
}

void Surface::drawStretch(const PixelBuffer& target, const PendingDraw& draw,
                          const ScaledImage* image, const RECT& destination,
                          const RECT& clip) const {
    if (isEmpty(clip)) {
        return;
    }
    if (image != nullptr) {
        drawScaled(target, destination, clip, *image);
        return;
    }
    stretchCopy(target, destination, clip, draw.source->pixels(), draw.sourceRect,
                draw.keyed ? &draw.key : nullptr, owner->scratch());
}

void Surface::fillThenStretch(const PixelBuffer& target, const PendingDraw& fill,
                              const PendingDraw& stretch, const RECT& area, int dx, int dy) const {
    const RECT fillRegion = intersection(moved(fill.clip, dx, dy), area);
    const RECT stretchRegion = intersection(moved(stretch.clip, dx, dy), area);
    const RECT destination = moved(stretch.destination, dx, dy);
    const RECT over = intersection(fillRegion, stretchRegion);
    // Asked for once per draw shown: an image is made on its second request.
    const ScaledImage* image = isEmpty(stretchRegion) ? nullptr : scaledImageFor(stretch);
    if (image == nullptr || isEmpty(over)) {
        fillRect(target, fillRegion, fill.color);
        drawStretch(target, stretch, image, destination, stretchRegion);
        return;
    }
    // Where the stretch lies over the fill, each pixel is written once: the image's, or the
    // fill's colour where the key leaves the image out.
    const Parts fillOnly = outside(fillRegion, over);
    for (int i = 0; i < fillOnly.count; ++i) {
        fillRect(target, fillOnly.rects[i], fill.color);
    }
    drawScaledOver(target, destination, over, *image, fill.color);
    const Parts stretchOnly = outside(stretchRegion, over);
    for (int i = 0; i < stretchOnly.count; ++i) {
        drawScaled(target, destination, stretchOnly.rects[i], *image);
    }
}

void Surface::composeInto(const PixelBuffer& target, const RECT& area, int dx, int dy) const {
    if (isEmpty(area)) {
        return;
    }
    const std::size_t count = pending.size();
    for (std::size_t i = 0; i < count; ++i) {
        const PendingDraw& draw = pending[i];
        if (draw.fill && i + 1 < count && !pending[i + 1].fill) {
            fillThenStretch(target, draw, pending[i + 1], area, dx, dy);
            ++i;
        } else if (draw.fill) {
            fillRect(target, intersection(moved(draw.clip, dx, dy), area), draw.color);
        } else {
            const RECT clip = intersection(moved(draw.clip, dx, dy), area);
            drawStretch(target, draw, isEmpty(clip) ? nullptr : scaledImageFor(draw),
                        moved(draw.destination, dx, dy), clip);
        }
    }
}

void Surface::composeStraightInto(const PixelBuffer& target, const RECT& area, int dx, int dy) {
    if (isEmpty(area)) {
        return;
    }
    // The target is the screen: an off-screen surface defers every copy from another one.
    const std::vector<RECT>& parts = damage.partsToCompose(pending, area, dx, dy);
    // A stretch shown but in no part asks for its image all the same, so that images are made
    // while the frames warm up rather than in the frame that first composes a part of them; not
    // when the last composition, which such a draw repeats, and all since missed no image.
    const std::uint64_t missesBefore = ScaledImages::misses();
    if (missesBefore != imagesSettledAt) {
        for (const PendingDraw& draw : pending) {
            const RECT clip = intersection(moved(draw.clip, dx, dy), area);
            if (!draw.fill && !isEmpty(clip) &&
                std::none_of(parts.begin(), parts.end(), [&](const RECT& part) {
                    return !isEmpty(intersection(clip, part));
                })) {
                scaledImageFor(draw);
            }
        }
    }
    for (const RECT& part : parts) {
        composeInto(target, part, dx, dy);
    }
    imagesSettledAt = ScaledImages::misses() == missesBefore ? missesBefore : kUnsettled;
    damage.composed(pending);
}

} // namespace ddraw
