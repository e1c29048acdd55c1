/*
 * Creates the DirectDraw object, its surfaces and its clippers, and keeps the list of surfaces
 * holding deferred draws. The IDirectDraw methods at the end refuse aggregation and forward the
 * rest to ddraw::DirectDraw. A primary surface needs a successful setCooperativeLevel first and
 * takes its size from the screen; other surfaces state their size and get zeroed memory of their
 * own.
 */
#include "Objects.h"

#include "machine/Faults.h"
#include "machine/Screen.h"
#include "machine/Trace.h"

#include <algorithm>

namespace ddraw {
namespace {

// Larger than any handheld screen by far; a request beyond it is refused like a request the
// device's memory cannot meet.
constexpr DWORD kMaxSide = 16384;
// 2^26 pixels take 256 MiB. Both limits matter: 16384 x 4096 is just allowed, while 16384 x 16384
// passes the side check but is refused here.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 26;

// Shared by all DirectDraw objects in the process; a refused request uses up no id.
int nextSurfaceId = 1;

void traceCreation(int id, int width, int height, bool primary) {
    machine::TraceRecord("CreateSurface")
        .integer("id", id)
        .integer("width", width)
        .integer("height", height)
        .boolean("primary", primary);
}

} // namespace

// A surface can already be listed: when a fill covers all of it, its older draws are dropped
// without taking it off the list, and the next draw reports it again.
void DirectDraw::startedDeferring(Surface* surface) {
    if (std::find(deferring.begin(), deferring.end(), surface) == deferring.end()) {
        deferring.push_back(surface);
    }
}

void DirectDraw::stoppedDeferring(Surface* surface) {
    deferring.erase(std::remove(deferring.begin(), deferring.end(), surface), deferring.end());
}

// Runs before source changes, so that draws deferred from it still get its old pixels.
void DirectDraw::finishReadersOf(const Surface* source) {
    // A flush takes its surface off the list.
    for (std::size_t i = 0; i < deferring.size();) {
        // After a flush the next surface has moved into slot i, so i advances only when nothing
        // was removed.
        if (deferring[i]->reads(source)) {
            deferring[i]->flush();
        } else {
            ++i;
        }
    }
}

// Window and flags are ignored; what counts is the success, which createSurface requires before it
// makes a primary surface.
HRESULT DirectDraw::setCooperativeLevel(HWND, DWORD) {
    if (machine::shouldFail(machine::FaultableCall::SetCooperativeLevel)) {
        return DDERR_INVALIDPARAMS;
    }
    cooperativeLevelSet = true;
    return DD_OK;
}

HRESULT DirectDraw::createSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** surface) {
    // Asked before the arguments are checked but reported after the out pointer is cleared, so a
    // null surface pointer yields DDERR_INVALIDPARAMS even with a fault injected.
    const bool injectedFailure = machine::shouldFail(machine::FaultableCall::CreateSurface);
    if (surface == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *surface = nullptr;
    if (injectedFailure) {
        return DDERR_OUTOFMEMORY;
    }
    if (desc == nullptr || desc->dwSize != DDSURFACEDESC_DEVICE_SIZE) {
        return DDERR_INVALIDPARAMS;
    }
    // The caps field counts only when DDSD_CAPS marks it as filled in; otherwise the request is
    // for an off-screen surface.
    const bool primary =
        (desc->dwFlags & DDSD_CAPS) != 0 && (desc->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) != 0;
    if (primary) {
        if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != 0) {
            return DDERR_INVALIDPARAMS; // the screen decides the primary surface's size
        }
        if (!cooperativeLevelSet) {
            return DDERR_NOCOOPERATIVELEVELSET;
        }
        if (hasPrimary) {
            return DDERR_PRIMARYSURFACEALREADYEXISTS;
        }
        hasPrimary = true;
        // No pixels are passed in: the size for the trace is read back from the surface itself.
        auto* created = new Surface(this, nextSurfaceId++);
        const PixelBuffer screen = created->pixels();
        traceCreation(created->id(), screen.width, screen.height, true);
        *surface = created;
        return DD_OK;
    }
    // Both flags must be set, since a width or height without its flag is not valid data.
    if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) ||
        desc->dwWidth == 0 || desc->dwHeight == 0 || desc->dwWidth > kMaxSide ||
        desc->dwHeight > kMaxSide) {
        return DDERR_INVALIDPARAMS;
    }
    const std::uint64_t count = std::uint64_t{desc->dwWidth} * desc->dwHeight;
    if (count > kMaxPixels) {
        return DDERR_OUTOFMEMORY;
    }
    // A new surface is black.
    SurfacePixels pixels(static_cast<std::uint32_t*>(std::calloc(count, sizeof(std::uint32_t))));
    if (!pixels) {
        return DDERR_OUTOFMEMORY;
    }
    const int width = static_cast<int>(desc->dwWidth);
    const int height = static_cast<int>(desc->dwHeight);
    // The surface takes over the pixel memory; pixels is empty after the move.
    auto* created = new Surface(this, nextSurfaceId++, std::move(pixels), width, height);
    traceCreation(created->id(), width, height, false);
    *surface = created;
    return DD_OK;
}

HRESULT DirectDraw::createClipper(IDirectDrawClipper** clipper) {
    const bool injectedFailure = machine::shouldFail(machine::FaultableCall::CreateClipper);
    if (clipper == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *clipper = nullptr;
    if (injectedFailure) {
        return DDERR_OUTOFMEMORY;
    }
    *clipper = new Clipper();
    return DD_OK;
}

} // namespace ddraw

// As in createSurface, the out pointer is null after every failure that had one to clear.
HRESULT DirectDrawCreate(GUID*, LPDIRECTDRAW* directDraw, IUnknown* outer) {
    const bool injectedFailure = machine::shouldFail(machine::FaultableCall::DirectDrawCreate);
    if (directDraw == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *directDraw = nullptr;
    if (injectedFailure) {
        return DDERR_GENERIC;
    }
    if (outer != nullptr) {
        return DDERR_INVALIDPARAMS; // no aggregation
    }
    *directDraw = new ddraw::DirectDraw();
    return DD_OK;
}

ULONG IDirectDraw::AddRef() {
    return ddraw::impl(this)->addRef();
}
ULONG IDirectDraw::Release() {
    return ddraw::impl(this)->release();
}

HRESULT IDirectDraw::SetCooperativeLevel(HWND window, DWORD flags) {
    return ddraw::impl(this)->setCooperativeLevel(window, flags);
}

HRESULT IDirectDraw::CreateSurface(LPDDSURFACEDESC desc, IDirectDrawSurface** surface,
                                   IUnknown* outer) {
    // Refused before createSurface is reached, so no fault is asked for, yet the caller's pointer
    // is still cleared.
    if (outer != nullptr) {
        if (surface != nullptr) {
            *surface = nullptr;
        }
        return DDERR_INVALIDPARAMS;
    }
    return ddraw::impl(this)->createSurface(desc, surface);
}

HRESULT IDirectDraw::CreateClipper(DWORD, IDirectDrawClipper** clipper, IUnknown* outer) {
    if (outer != nullptr) {
        if (clipper != nullptr) {
            *clipper = nullptr;
        }
        return DDERR_INVALIDPARAMS;
    }
    return ddraw::impl(this)->createClipper(clipper);
}
