// The slice of DirectDraw for Windows CE that Vantrel calls: the DirectDraw object, surfaces (the
// primary surface is the handheld's screen), a clipper bound to a window, colour-keyed stretching
// blits and device contexts over surfaces. One pixel format throughout: 32-bit XRGB.
//
// The interfaces are plain structs whose methods the ddraw library implements; objects exist only
// behind the pointers the creation calls hand out and live until their last Release.
#pragma once

#include <windows.h>

struct IUnknown;

// Results
#define DD_OK S_OK
#define VANTREL_DDHRESULT(code) static_cast<HRESULT>(0x88760000u | (code))
#define DDERR_GENERIC static_cast<HRESULT>(0x80004005u)
#define DDERR_UNSUPPORTED static_cast<HRESULT>(0x80004001u)
#define DDERR_OUTOFMEMORY static_cast<HRESULT>(0x8007000Eu)
#define DDERR_INVALIDPARAMS static_cast<HRESULT>(0x80070057u)
#define DDERR_INVALIDOBJECT VANTREL_DDHRESULT(130)
#define DDERR_INVALIDRECT VANTREL_DDHRESULT(150)
#define DDERR_INVALIDCAPS VANTREL_DDHRESULT(100)
#define DDERR_NOCOLORKEY VANTREL_DDHRESULT(215)
#define DDERR_NOCLIPPERATTACHED VANTREL_DDHRESULT(205)
#define DDERR_NOCOOPERATIVELEVELSET VANTREL_DDHRESULT(212)
#define DDERR_PRIMARYSURFACEALREADYEXISTS VANTREL_DDHRESULT(564)
#define DDERR_CANTCREATEDC VANTREL_DDHRESULT(161)
#define DDERR_DCALREADYCREATED VANTREL_DDHRESULT(620)
#define DDERR_NODC VANTREL_DDHRESULT(563)
#define DDERR_SURFACEBUSY VANTREL_DDHRESULT(430)
#define DDERR_NOTLOCKED VANTREL_DDHRESULT(584)

// Record sizes the device's DirectDraw expects in dwSize.
#define DDSURFACEDESC_DEVICE_SIZE 108u
#define DDBLTFX_DEVICE_SIZE 28u

// DDSURFACEDESC.dwFlags
#define DDSD_CAPS 0x00000001u
#define DDSD_HEIGHT 0x00000002u
#define DDSD_WIDTH 0x00000004u
#define DDSD_PITCH 0x00000008u
#define DDSD_LPSURFACE 0x00000800u
#define DDSD_PIXELFORMAT 0x00001000u

// DDSCAPS.dwCaps
#define DDSCAPS_PRIMARYSURFACE 0x00000040u

// SetColorKey flags
#define DDCKEY_SRCBLT 0x00000008u

// Blt flags
#define DDBLT_COLORFILL 0x00000400u
#define DDBLT_KEYSRC 0x00008000u

// DDPIXELFORMAT.dwFlags
#define DDPF_RGB 0x00000040u

typedef struct _DDCOLORKEY {
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
} DDCOLORKEY, *LPDDCOLORKEY;

typedef struct _DDSCAPS {
    DWORD dwCaps;
} DDSCAPS, *LPDDSCAPS;

typedef struct _DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    DWORD dwRGBBitCount;
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
} DDPIXELFORMAT, *LPDDPIXELFORMAT;

// 108 bytes on the device (32-bit pointers); larger on a 64-bit host, where lpSurface is wider.
typedef struct _DDSURFACEDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch;
    LONG lXPitch;
    DWORD dwBackBufferCount;
    DWORD dwRefreshRate;
    LPVOID lpSurface;
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS ddsCaps;
    DWORD dwSurfaceSize;
} DDSURFACEDESC, *LPDDSURFACEDESC;

// Exactly the device's 28 bytes: it holds no pointer.
typedef struct _DDBLTFX {
    DWORD dwSize;
    DWORD dwDDFX;
    DWORD dwROP;
    DWORD dwRotationAngle;
    DWORD dwFillColor;
    DDCOLORKEY ddckSrcColorkey;
} DDBLTFX, *LPDDBLTFX;
static_assert(sizeof(DDBLTFX) == DDBLTFX_DEVICE_SIZE, "DDBLTFX must keep the device layout");

struct IDirectDrawClipper;
struct IDirectDrawSurface;

struct IDirectDrawClipper {
    ULONG AddRef();
    ULONG Release();
    // Clips blits to the client area of window (null: no window, only the surface bounds).
    HRESULT SetHWnd(DWORD flags, HWND window);

  protected:
    IDirectDrawClipper() = default;
    ~IDirectDrawClipper() = default;
};

struct IDirectDrawSurface {
    ULONG AddRef();
    ULONG Release();
    // Null rectangles mean the whole surface; a null source with DDBLT_COLORFILL fills with
    // fx->dwFillColor. Stretches by nearest sample when the rectangles differ in size.
    HRESULT Blt(LPRECT destination, IDirectDrawSurface* source, LPRECT sourceRect, DWORD flags,
                LPDDBLTFX fx);
    HRESULT SetColorKey(DWORD flags, LPDDCOLORKEY key);
    HRESULT SetClipper(IDirectDrawClipper* clipper);
    HRESULT GetDC(HDC* dc);
    HRESULT ReleaseDC(HDC dc);
    HRESULT Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event);
    HRESULT Unlock(LPRECT rect);
    HRESULT GetSurfaceDesc(LPDDSURFACEDESC desc);
    HRESULT Restore();

  protected:
    IDirectDrawSurface() = default;
    ~IDirectDrawSurface() = default;
};

struct IDirectDraw {
    ULONG AddRef();
    ULONG Release();
    HRESULT SetCooperativeLevel(HWND window, DWORD flags);
    HRESULT CreateSurface(LPDDSURFACEDESC desc, IDirectDrawSurface** surface, IUnknown* outer);
    HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, IUnknown* outer);

  protected:
    IDirectDraw() = default;
    ~IDirectDraw() = default;
};

typedef IDirectDraw* LPDIRECTDRAW;
typedef IDirectDrawSurface* LPDIRECTDRAWSURFACE;
typedef IDirectDrawClipper* LPDIRECTDRAWCLIPPER;

HRESULT DirectDrawCreate(GUID* driver, LPDIRECTDRAW* directDraw, IUnknown* outer);
