// The objects behind the DirectDraw interfaces. Each interface pointer the creation calls hand out
// is one of these; the interface methods forward to them.
#pragma once

#include "Blit.h"
#include "Damage.h"
#include "PendingDraw.h"
#include "ScaledImages.h"
#include "coredll/gdi/SurfaceDC.h"

#include <ddraw.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace ddraw {

using coredll::PixelBuffer;
class Surface;

// An off-screen surface's pixels, from calloc: memory the system hands out already zeroed, so a
// page of a new surface is touched only when something is drawn on it.
struct FreePixels {
    void operator()(std::uint32_t* pixels) const { std::free(pixels); }
};
using SurfacePixels = std::unique_ptr<std::uint32_t[], FreePixels>;

// Drops one of the object's references; the last one deletes it.
template <typename Object> ULONG dropReference(Object* object, ULONG& references) {
    const ULONG left = --references;
    if (left == 0) {
        delete object;
    }
    return left;
}

class DirectDraw : public IDirectDraw {
  public:
    ULONG addRef() { return ++references; }
    ULONG release() { return dropReference(this, references); }

    HRESULT setCooperativeLevel(HWND window, DWORD flags);
    HRESULT createSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** surface);
    HRESULT createClipper(IDirectDrawClipper** clipper);
    // Called by a primary surface when it goes away.
    void primaryReleased() { hasPrimary = false; }

    // Surfaces holding draws not yet performed; before a surface's content changes, those that
    // read it perform theirs.
    void startedDeferring(Surface* surface);
    void stoppedDeferring(Surface* surface);
    void finishReadersOf(const Surface* source);
    StretchScratch& scratch() { return stretchScratch; }

  private:
    ULONG references = 1;
    bool cooperativeLevelSet = false;
    bool hasPrimary = false;
    std::vector<Surface*> deferring;
    StretchScratch stretchScratch;
};

class Clipper : public IDirectDrawClipper {
  public:
    ULONG addRef() { return ++references; }
    ULONG release() { return dropReference(this, references); }
    void setWindow(HWND newWindow) { window = newWindow; }
    HWND boundWindow() const { return window; }

  private:
    ULONG references = 1;
    HWND window = nullptr;
};

// A content version no surface has had: a draw that remembers its source and version then
// never matches a later surface at the same address.
std::uint64_t newContentVersion();

// Off-screen surfaces defer fills and blits until their pixels are read: the frame's back buffer
// is then composed straight into the part of the screen it is shown on, each pixel written once
// where a fill lies under an opaque background, and only where the frame differs from the last.
class Surface : public IDirectDrawSurface {
  public:
    // An off-screen surface owns its pixels; the primary surface shows the emulated screen.
    Surface(DirectDraw* owner, int id, SurfacePixels pixels, int width, int height);
    Surface(DirectDraw* owner, int id);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    ULONG addRef() { return ++references; }
    ULONG release() { return dropReference(this, references); }

    int id() const { return id_; }
    bool isPrimary() const { return !ownPixels; }
    // The current pixels: for the primary surface, the screen as it is now (rotation resizes it).
    // Inline for off-screen surfaces: every blit asks for its target's and its source's.
    PixelBuffer pixels() const {
        return ownPixels ? PixelBuffer{ownPixels.get(), width, height, width} : screenPixels();
    }
    bool isBusy() const { return dc != nullptr || locked; }

    HRESULT blt(const RECT* destination, Surface* source, const RECT* sourceRect, DWORD flags,
                const DDBLTFX* fx);
    HRESULT setColorKey(DWORD flags, const DDCOLORKEY* key);
    HRESULT setClipper(Clipper* newClipper);
    HRESULT getDC(HDC* result);
    HRESULT releaseDC(HDC given);
    HRESULT lock(const RECT* rect, DDSURFACEDESC* desc);
    HRESULT unlock();
    HRESULT describe(DDSURFACEDESC* desc) const;

    bool reads(const Surface* source) const;
    // Performs the pending draws into the surface's own pixels. Inline: every blit flushes its
    // source, which has nothing pending almost always.
    void flush() {
        if (!pending.empty()) {
            performPending();
        }
    }

  private:
    PixelBuffer screenPixels() const;
    // Deferring.
    bool defers() const { return ownPixels != nullptr; }
    void performPending();
    void defer(const PendingDraw& draw);
    void dropPending();
    // Before the content changes: draws that read this surface are done, images of it go stale.
    void aboutToChange();
    // Whether a plain copy of from onto destination (same size) can take the pending draws
    // straight from their sources instead of from the pixels, moved by (dx, dy).
    bool composesStraight(const RECT& destination, const RECT& from, int& dx, int& dy) const;
    // The pending draws, moved by (dx, dy), performed into target within area.
    void composeInto(const PixelBuffer& target, const RECT& area, int dx, int dy) const;
    // The same as a plain copy's source, where the picture can have changed.
    void composeStraightInto(const PixelBuffer& target, const RECT& area, int dx, int dy);
    // One stretch, from its pre-scaled image when there is one.
    void drawStretch(const PixelBuffer& target, const PendingDraw& draw, const ScaledImage* image,
                     const RECT& destination, const RECT& clip) const;
    void fillThenStretch(const PixelBuffer& target, const PendingDraw& fill,
                         const PendingDraw& stretch, const RECT& area, int dx, int dy) const;
    const ScaledImage* scaledImageFor(const PendingDraw& draw) const;
    void stretchNow(const RECT& destination, const RECT& clip, Surface* source, const RECT& from,
                    const DDCOLORKEY* key);

    // The primary surface tells the screen where it wrote (Lock and GetDC: when given back).
    void shown(const RECT& area) const;
    // Where blits may write: the surface, narrowed to the window's client area for a primary
    // surface whose clipper is bound to a window the window manager knows.
    RECT clipArea(const PixelBuffer& target) const;

    DirectDraw* owner;
    int id_;
    SurfacePixels ownPixels;
    int width;
    int height;
    ULONG references = 1;
    bool hasSourceKey = false;
    DDCOLORKEY sourceKey{};
    Clipper* clipper = nullptr;
    HDC dc = nullptr;
    bool locked = false;
    std::vector<PendingDraw> pending;
    std::uint64_t contentVersion; // unique among all surfaces, past and present
    int pendingReaders = 0;       // pending draws of other surfaces that read this one
    // Pre-scaled images of this surface as a source; mutable: finding one may make it.
    mutable ScaledImages scaledImages;
    // What the last composition straight onto the screen left there.
    Damage damage;
    // ScaledImages::misses() after the last composition when that missed no image.
    static constexpr std::uint64_t kUnsettled = ~std::uint64_t{0};
    std::uint64_t imagesSettledAt = kUnsettled;
};

inline DirectDraw* impl(IDirectDraw* p) {
    return static_cast<DirectDraw*>(p);
}
inline Surface* impl(IDirectDrawSurface* p) {
    return static_cast<Surface*>(p);
}
inline Clipper* impl(IDirectDrawClipper* p) {
    return static_cast<Clipper*>(p);
}

} // namespace ddraw
