/*
 * Checks and carries out what callers ask of a surface, and forwards the interface methods to it.
 * A blit is validated in full, then either queued as a pending draw (off-screen targets) or
 * performed at once. Whatever hands out or overwrites pixels here first flushes the surface's own
 * queue, then calls aboutToChange, then writes. Writes to the primary surface are reported through
 * shown; for GetDC and Lock that waits until the DC or the lock is given back. An open DC or lock
 * makes the surface busy, and blits from or onto it are refused meanwhile.
 */
#include "Blit.h"
#include "Objects.h"

#include "machine/Faults.h"
#include "machine/Screen.h"
#include "machine/Trace.h"

#include <algorithm>
#include <vector>

namespace ddraw {
namespace {

constexpr DWORD knownBltFlags = DDBLT_COLORFILL | DDBLT_KEYSRC;

// Equal sides count as ordered, so an empty rectangle is accepted and simply covers no pixels.
bool isOrdered(const RECT& r) {
    return r.left <= r.right && r.top <= r.bottom;
}

// Right and bottom are exclusive: on a 240 by 320 buffer, {0, 0, 240, 320} lies inside and {0, 0,
// 241, 320} does not.
bool liesInside(const RECT& r, const PixelBuffer& buffer) {
    return isOrdered(r) && r.left >= 0 && r.top >= 0 && r.right <= buffer.width &&
           r.bottom <= buffer.height;
}

// Rectangles that only share an edge do not overlap: with a.right and b.left both 10, b.left <
// a.right fails.
bool overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Callback for the surface DC. It asks for the pixels anew at each call, because the primary
// surface's buffer can be resized while a DC is open.
PixelBuffer queryPixels(void* owner) {
    return static_cast<Surface*>(owner)->pixels();
}

void traceBlt(int target, const RECT* destination, const Surface* source, const RECT* sourceRect,
              DWORD flags) {
    if (!machine::traceEnabled()) {
        return;
    }
    machine::TraceRecord record("Blt");
    record.integer("target", target)
        .rect("dst", reinterpret_cast<const std::int32_t*>(destination));
    if (source != nullptr) {
        record.integer("source", source->id());
    } else {
        record.null("source");
    }
    record.rect("src", reinterpret_cast<const std::int32_t*>(sourceRect)).integer("flags", flags);
}

} // namespace

// The first version is 1, so 0 belongs to no content: fills carry it as their sourceVersion, and a
// fresh ScaledImage starts with it and cannot match by accident.
std::uint64_t newContentVersion() {
    static std::uint64_t last = 0;
    return ++last;
}

Surface::Surface(DirectDraw* owner, int id, SurfacePixels pixels, int width, int height)
    : owner(owner), id_(id), ownPixels(std::move(pixels)), width(width), height(height),
      contentVersion(newContentVersion()) {
    owner->addRef();
}

// Leaving ownPixels null is what makes this the primary surface: isPrimary() and defers() both
// test it. The zero sides are never used for pixels(), which asks the screen.
Surface::Surface(DirectDraw* owner, int id)
    : owner(owner), id_(id), width(0), height(0), contentVersion(newContentVersion()) {
    owner->addRef();
}

Surface::~Surface() {
    // Draws that read this surface are performed while its pixels still exist.
    if (pendingReaders > 0) {
        owner->finishReadersOf(this);
    }
    // This surface's own draws are dropped, not performed, since nobody can read the result any
    // more.
    if (!pending.empty()) {
        dropPending();
        owner->stoppedDeferring(this);
    }
    if (dc != nullptr) {
        coredll::releaseSurfaceDC(dc);
    }
    if (clipper != nullptr) {
        clipper->release();
    }
    if (isPrimary()) {
        owner->primaryReleased();
    }
    // Must stay last: this may drop the final reference and delete the DirectDraw object that the
    // steps above still call.
    owner->release();
}

PixelBuffer Surface::screenPixels() const {
    machine::Screen& screen = machine::screen();
    // Trust the pixel vector over the recorded sides should the two ever disagree.
    const std::size_t available = screen.pixels.size();
    // The signs are tested before the casts, which would turn a negative side into a huge unsigned
    // one.
    if (screen.width <= 0 || screen.height <= 0 ||
        static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height) >
            available) {
        return {};
    }
    return {screen.pixels.data(), screen.width, screen.height, screen.width};
}

void Surface::shown(const RECT& area) const {
    if (isPrimary()) {
        machine::screen().changed({area.left, area.top, area.right, area.bottom});
    }
}

RECT Surface::clipArea(const PixelBuffer& target) const {
    RECT area = wholeOf(target);
    std::int32_t client[4];
    // The order of the tests matters: client is filled in by the last one and read only when that
    // succeeds. An off-screen surface's clipper never narrows the area; it only lets blt accept
    // destinations that reach outside.
    if (isPrimary() && clipper != nullptr && clipper->boundWindow() != nullptr &&
        machine::clientAreaOnScreen(clipper->boundWindow(), client)) {
        area = intersection(area, RECT{client[0], client[1], client[2], client[3]});
    }
    return area;
}

HRESULT Surface::blt(const RECT* destinationRect, Surface* source, const RECT* sourceRect,
                     DWORD flags, const DDBLTFX* fx) {
    // Traced before any check, so refused blits are recorded too.
    traceBlt(id_, destinationRect, source, sourceRect, flags);
    if ((flags & ~knownBltFlags) != 0) {
        return DDERR_INVALIDPARAMS;
    }
    if (isBusy() || (source != nullptr && source->isBusy())) {
        return DDERR_SURFACEBUSY;
    }
    const PixelBuffer target = pixels();
    if (target.pixels == nullptr) {
        return DDERR_GENERIC;
    }
    const RECT destination = destinationRect != nullptr ? *destinationRect : wholeOf(target);
    // With a clipper, a destination may reach outside the surface and is cut to it; without one,
    // it must lie inside.
    if (!isOrdered(destination) || (clipper == nullptr && !liesInside(destination, target))) {
        return DDERR_INVALIDRECT;
    }
    // The uncut destination is kept beside clip because it sets the scale. A 50-pixel-wide source
    // blitted to columns -10 to 90 is still doubled, though only columns 0 to 90 are written.
    const RECT clip = intersection(destination, clipArea(target));

    if ((flags & DDBLT_COLORFILL) != 0) {
        if (fx == nullptr || fx->dwSize != DDBLTFX_DEVICE_SIZE) {
            return DDERR_INVALIDPARAMS;
        }
        if (defers()) {
            defer({true, destination, clip, fx->dwFillColor, nullptr, 0, {}, false, {}});
            return DD_OK;
        }
        aboutToChange();
        fillRect(target, clip, fx->dwFillColor);
        shown(clip);
        return DD_OK;
    }
    if (source == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    const PixelBuffer origin = source->pixels();
    if (origin.pixels == nullptr) {
        return DDERR_GENERIC;
    }
    const RECT from = sourceRect != nullptr ? *sourceRect : wholeOf(origin);
    // Unlike the destination, the source rectangle is never cut to fit, with or without a clipper.
    if (!liesInside(from, origin)) {
        return DDERR_INVALIDRECT;
    }
    if ((flags & DDBLT_KEYSRC) != 0 && !source->hasSourceKey) {
        return DDERR_NOCOLORKEY;
    }
    const DDCOLORKEY* key = (flags & DDBLT_KEYSRC) != 0 ? &source->sourceKey : nullptr;
    // The screen changes under DirectDraw's feet (the chrome, GDI), so it is read at once.
    if (defers() && source != this && !source->isPrimary()) {
        // A pending stretch reads its source's pixels, not its queue, so the source performs its
        // draws first and the version is taken after that.
        source->flush();
        // The key is stored by value, so a later setColorKey on the source does not alter a draw
        // already queued.
        defer({false, destination, clip, 0, source, source->contentVersion, from, key != nullptr,
               key != nullptr ? *key : DDCOLORKEY{}});
        return DD_OK;
    }
    // Reached when the target is the primary surface, or when the source is the screen or this
    // surface itself.
    stretchNow(destination, clip, source, from, key);
    return DD_OK;
}

void Surface::stretchNow(const RECT& destination, const RECT& clip, Surface* source,
                         const RECT& from, const DDCOLORKEY* key) {
    // Draws queued earlier must land first, or they would later be painted over this copy.
    flush();
    int dx = 0;
    int dy = 0;
    // An unkeyed copy may take the source's queued draws directly, skipping the source's flush. A
    // keyed one has to compare finished source pixels with the key.
    if (source != this && key == nullptr && source->composesStraight(destination, from, dx, dy)) {
        aboutToChange();
        source->composeStraightInto(pixels(), clip, dx, dy);
        return;
    }
    source->flush();
    aboutToChange();
    shown(clip);
    const PixelBuffer target = pixels();
    const PixelBuffer origin = source->pixels();
    // The test uses clip rather than destination, since only the pixels in clip are overwritten.
    if (source != this || !overlaps(clip, from)) {
        stretchCopy(target, destination, clip, origin, from, key, owner->scratch());
        return;
    }
    // Within one surface the source block is copied aside first, so rows already written are
    // not read again.
    const int copyWidth = from.right - from.left;
    const int copyHeight = from.bottom - from.top;
    std::vector<std::uint32_t> copy(static_cast<std::size_t>(copyWidth) * copyHeight);
    const PixelBuffer aside{copy.data(), copyWidth, copyHeight, copyWidth};
    // Same size and no key: pixels of the key colour must survive in the copy, because the key is
    // applied only by the second stretch. A block {10, 20, 50, 60} becomes {0, 0, 40, 40} here.
    stretchCopy(aside, wholeOf(aside), wholeOf(aside), origin, from, nullptr, owner->scratch());
    stretchCopy(target, destination, clip, aside, wholeOf(aside), key, owner->scratch());
}

HRESULT Surface::setColorKey(DWORD flags, const DDCOLORKEY* key) {
    if (flags != DDCKEY_SRCBLT) {
        return DDERR_UNSUPPORTED;
    }
    // A null key removes the colour key. The old value stays in sourceKey, so hasSourceKey has to
    // be tested before using it.
    hasSourceKey = key != nullptr;
    if (key != nullptr) {
        sourceKey = *key;
    }
    return DD_OK;
}

HRESULT Surface::setClipper(Clipper* newClipper) {
    // The new clipper gains its reference before the old one loses its own: setting the same
    // clipper again could otherwise delete it in between.
    if (newClipper != nullptr) {
        newClipper->addRef();
    }
    if (clipper != nullptr) {
        clipper->release();
    }
    clipper = newClipper;
    return DD_OK;
}

HRESULT Surface::getDC(HDC* result) {
    // Asked before the argument check, so calls with a null result consult the fault injection as
    // well.
    const bool injectedFailure = machine::shouldFail(machine::FaultableCall::GetDC);
    if (result == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *result = nullptr;
    if (injectedFailure) {
        return DDERR_CANTCREATEDC;
    }
    if (dc != nullptr) {
        return DDERR_DCALREADYCREATED;
    }
    if (locked) {
        return DDERR_SURFACEBUSY;
    }
    // Drawing through the DC bypasses this class, so queued draws are performed and dependents of
    // the old content settled before the DC is handed out.
    flush();
    aboutToChange();
    dc = coredll::createSurfaceDC(queryPixels, this);
    if (dc == nullptr) {
        return DDERR_CANTCREATEDC;
    }
    *result = dc;
    return DD_OK;
}

HRESULT Surface::releaseDC(HDC given) {
    if (dc == nullptr) {
        return DDERR_NODC;
    }
    if (given != dc) {
        return DDERR_INVALIDPARAMS;
    }
    coredll::releaseSurfaceDC(dc);
    dc = nullptr;
    // What was drawn through the DC is not known, so the whole surface is reported.
    shown(wholeOf(pixels()));
    return DD_OK;
}

HRESULT Surface::describe(DDSURFACEDESC* desc) const {
    // The caller must set dwSize beforehand. The structure is cleared below, which is why the size
    // is written again.
    if (desc == nullptr || desc->dwSize != DDSURFACEDESC_DEVICE_SIZE) {
        return DDERR_INVALIDPARAMS;
    }
    const PixelBuffer buffer = pixels();
    *desc = DDSURFACEDESC{};
    desc->dwSize = DDSURFACEDESC_DEVICE_SIZE;
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->dwWidth = static_cast<DWORD>(buffer.width);
    desc->dwHeight = static_cast<DWORD>(buffer.height);
    // The buffer's pitch counts pixels and lPitch counts bytes: 240 pixels give 960.
    desc->lPitch = buffer.pitch * 4;
    desc->lXPitch = 4;
    desc->ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    desc->ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc->ddpfPixelFormat.dwRGBBitCount = 32;
    desc->ddpfPixelFormat.dwRBitMask = 0x00FF0000;
    desc->ddpfPixelFormat.dwGBitMask = 0x0000FF00;
    desc->ddpfPixelFormat.dwBBitMask = 0x000000FF;
    desc->ddsCaps.dwCaps = isPrimary() ? DDSCAPS_PRIMARYSURFACE : 0;
    desc->dwSurfaceSize = static_cast<DWORD>(buffer.pitch * 4 * buffer.height);
    if (hasSourceKey) {
        desc->ddckCKSrcBlt = sourceKey;
    }
    return DD_OK;
}

HRESULT Surface::lock(const RECT* rect, DDSURFACEDESC* desc) {
    if (isBusy()) {
        return DDERR_SURFACEBUSY;
    }
    // Filled in before the rectangle is checked, so a lock refused for its rectangle has still
    // overwritten desc.
    const HRESULT described = describe(desc);
    if (described != DD_OK) {
        return described;
    }
    const PixelBuffer buffer = pixels();
    const RECT area = rect != nullptr ? *rect : wholeOf(buffer);
    if (buffer.pixels == nullptr || !liesInside(area, buffer)) {
        return DDERR_INVALIDRECT;
    }
    flush();
    aboutToChange();
    desc->dwFlags |= DDSD_LPSURFACE;
    // Points at the area's top left pixel: with a pitch of 240, top 2 and left 5 it is 485 pixels
    // past the start. Later rows are reached with the full lPitch, not the area's width.
    desc->lpSurface = buffer.pixels + static_cast<std::size_t>(area.top) * buffer.pitch + area.left;
    locked = true;
    return DD_OK;
}

HRESULT Surface::unlock() {
    if (!locked) {
        return DDERR_NOTLOCKED;
    }
    locked = false;
    // The locked rectangle is not remembered, so the whole surface counts as written.
    shown(wholeOf(pixels()));
    return DD_OK;
}

} // namespace ddraw

using ddraw::impl;

ULONG IDirectDrawSurface::AddRef() {
    // The downcast in impl relies on each IDirectDrawSurface being a ddraw::Surface.
    return impl(this)->addRef();
}
ULONG IDirectDrawSurface::Release() {
    return impl(this)->release();
}

HRESULT IDirectDrawSurface::Blt(LPRECT destination, IDirectDrawSurface* source, LPRECT sourceRect,
                                DWORD flags, LPDDBLTFX fx) {
    return impl(this)->blt(destination, source != nullptr ? impl(source) : nullptr, sourceRect,
                           flags, fx);
}

HRESULT IDirectDrawSurface::SetColorKey(DWORD flags, LPDDCOLORKEY key) {
    return impl(this)->setColorKey(flags, key);
}

HRESULT IDirectDrawSurface::SetClipper(IDirectDrawClipper* clipper) {
    return impl(this)->setClipper(clipper != nullptr ? impl(clipper) : nullptr);
}

HRESULT IDirectDrawSurface::GetDC(HDC* dc) {
    return impl(this)->getDC(dc);
}
HRESULT IDirectDrawSurface::ReleaseDC(HDC dc) {
    return impl(this)->releaseDC(dc);
}

// The flags and the event handle are ignored: a busy surface is refused at once, never waited for.
HRESULT IDirectDrawSurface::Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD, HANDLE) {
    return impl(this)->lock(rect, desc);
}

HRESULT IDirectDrawSurface::Unlock(LPRECT) {
    return impl(this)->unlock();
}
HRESULT IDirectDrawSurface::GetSurfaceDesc(LPDDSURFACEDESC desc) {
    return impl(this)->describe(desc);
}

// The emulated screen is never taken away, so there is nothing to bring back.
HRESULT IDirectDrawSurface::Restore() {
    return DD_OK;
}
