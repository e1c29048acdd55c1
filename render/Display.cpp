#include "render/Display.h"

#include "app/ShellState.h"
#include "resources/resource.h"

LPDIRECTDRAW directDraw = nullptr;
LPDIRECTDRAWSURFACE primarySurface = nullptr;
LPDIRECTDRAWCLIPPER clipper = nullptr;
LPDIRECTDRAWSURFACE backBuffer = nullptr;
LPDIRECTDRAWSURFACE spriteSurface = nullptr;
const DDCOLORKEY spriteColorKey = {0, 0};

namespace {

// The sheet is 511 x 291; only its top 256 rows hold what the game draws.
constexpr DWORD kSpriteSurfaceWidth = 512;
constexpr DWORD kSpriteSurfaceHeight = 300;
constexpr int kSpriteCopyWidth = 512;
constexpr int kSpriteCopyHeight = 256;

// The back buffer's side, fixed at creation.
LONG backBufferSide = 0;

HRESULT CreateOffscreen(DWORD width, DWORD height, LPDIRECTDRAWSURFACE* surface) {
    DDSURFACEDESC desc = {};
    desc.dwSize = DDSURFACEDESC_DEVICE_SIZE;
    desc.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
    desc.dwWidth = width;
    desc.dwHeight = height;
    return directDraw->CreateSurface(&desc, surface, nullptr);
}

template <typename Interface> void ReleaseAndClear(Interface*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

} // namespace

bool CreateDirectDraw(HWND window) {
    if (FAILED(DirectDrawCreate(nullptr, &directDraw, nullptr))) {
        return false;
    }
    // A refusal here leaves directDraw set, so ReleaseDisplay still has to free it.
    return !FAILED(directDraw->SetCooperativeLevel(window, 0));
}

bool CreateSurfaces(HWND window) {
    if (directDraw == nullptr) {
        return false;
    }
    DDSURFACEDESC primaryDesc = {};
    primaryDesc.dwSize = DDSURFACEDESC_DEVICE_SIZE;
    primaryDesc.dwFlags = DDSD_CAPS;
    primaryDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    HRESULT result = directDraw->CreateSurface(&primaryDesc, &primarySurface, nullptr);

    directDraw->CreateClipper(0, &clipper, nullptr);
    if (clipper != nullptr) {
        clipper->SetHWnd(0, window);
        if (primarySurface != nullptr) {
            primarySurface->SetClipper(clipper);
        }
    }

    if (primarySurface != nullptr) {
        // The larger client side, so that a client whose sides have swapped still fits.
        const LONG width = clientRect.right - clientRect.left;
        const LONG height = clientRect.bottom - clientRect.top;
        const LONG side = width > height ? width : height;
        result = CreateOffscreen(static_cast<DWORD>(side), static_cast<DWORD>(side), &backBuffer);
        backBufferSide = backBuffer != nullptr ? side : 0;
    }
    if (result != DD_OK) {
        return false;
    }

    CreateOffscreen(kSpriteSurfaceWidth, kSpriteSurfaceHeight, &spriteSurface);
    if (spriteSurface != nullptr) {
        DDCOLORKEY key = spriteColorKey;
        spriteSurface->SetColorKey(DDCKEY_SRCBLT, &key);
    }
    return true;
}

bool LoadSpriteSheet() {
    if (spriteSurface == nullptr) {
        return true;
    }
    HANDLE image = LoadImageW(appInstance, MAKEINTRESOURCE(IDB_SPRITES), IMAGE_BITMAP, 0, 0, 0);
    if (image == nullptr) {
        return true;
    }
    HBITMAP sheet = static_cast<HBITMAP>(image);
    HDC memory = CreateCompatibleDC(nullptr);
    if (memory != nullptr) {
        SelectObject(memory, sheet);
        HDC surfaceDC = nullptr;
        if (spriteSurface->GetDC(&surfaceDC) == DD_OK && surfaceDC != nullptr) {
            BitBlt(surfaceDC, 0, 0, kSpriteCopyWidth, kSpriteCopyHeight, memory, 0, 0, SRCCOPY);
            spriteSurface->ReleaseDC(surfaceDC);
        }
        DeleteDC(memory);
    }
    DeleteObject(sheet);
    return true;
}

void PresentFrame() {
    if (primarySurface == nullptr || backBuffer == nullptr) {
        return;
    }
    // A client that has outgrown the back buffer (a rotation to a wider screen) still shows the
    // part the back buffer covers, unstretched, instead of nothing at all.
    RECT source = clientRect;
    RECT destination = screenRect;
    // Both rectangles lose the same amount, which keeps the copy at 1:1. With a side of 268 and a
    // client 320 wide, each right edge moves in by 52.
    if (source.right > backBufferSide) {
        destination.right -= source.right - backBufferSide;
        source.right = backBufferSide;
    }
    if (source.bottom > backBufferSide) {
        destination.bottom -= source.bottom - backBufferSide;
        source.bottom = backBufferSide;
    }
    primarySurface->Blt(&destination, backBuffer, &source, 0, nullptr);
}

void RestorePrimary() {
    if (primarySurface != nullptr) {
        primarySurface->Restore();
    }
}

void ReleaseDisplay() {
    ReleaseAndClear(clipper);
    ReleaseAndClear(spriteSurface);
    ReleaseAndClear(backBuffer);
    ReleaseAndClear(primarySurface);
    ReleaseAndClear(directDraw);
}
