// The objects behind the DirectDraw interfaces. Each interface pointer the creation calls hand out
// is one of these; the interface methods forward to them.
#pragma once

#include "coredll/gdi/SurfaceDC.h"

#include <ddraw.h>

#include <cstdint>
#include <memory>

namespace ddraw {

using coredll::PixelBuffer;

class DirectDraw : public IDirectDraw {
  public:
    ULONG addRef() { return ++references; }
    ULONG release();

    HRESULT setCooperativeLevel(HWND window, DWORD flags);
    HRESULT createSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** surface);
    HRESULT createClipper(IDirectDrawClipper** clipper);
    // Called by a primary surface when it goes away.
    void primaryReleased() { hasPrimary = false; }

  private:
    ULONG references = 1;
    bool cooperativeLevelSet = false;
    bool hasPrimary = false;
};

class Clipper : public IDirectDrawClipper {
  public:
    ULONG addRef() { return ++references; }
    ULONG release();
    void setWindow(HWND newWindow) { window = newWindow; }
    HWND boundWindow() const { return window; }

  private:
    ULONG references = 1;
    HWND window = nullptr;
};

class Surface : public IDirectDrawSurface {
  public:
    // An off-screen surface owns its pixels; the primary surface shows the emulated screen.
    Surface(DirectDraw* owner, int id, std::unique_ptr<std::uint32_t[]> pixels, int width,
            int height);
    Surface(DirectDraw* owner, int id);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    ULONG addRef() { return ++references; }
    ULONG release();

    int id() const { return id_; }
    bool isPrimary() const { return !ownPixels; }
    // The current pixels: for the primary surface, the screen as it is now (rotation resizes it).
    PixelBuffer pixels() const;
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

  private:
    // Where blits may write: the surface, narrowed to the window's client area for a primary
    // surface whose clipper is bound to a window the window manager knows.
    RECT clipArea(const PixelBuffer& target) const;

    DirectDraw* owner;
    int id_;
    std::unique_ptr<std::uint32_t[]> ownPixels;
    int width;
    int height;
    ULONG references = 1;
    bool hasSourceKey = false;
    DDCOLORKEY sourceKey{};
    Clipper* clipper = nullptr;
    HDC dc = nullptr;
    bool locked = false;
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
