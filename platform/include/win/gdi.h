// GDI: bitmaps loaded from resources, memory device contexts and the copying blit between them.
// Pixels are 32-bit XRGB, like the DirectDraw surfaces they are copied into.
#pragma once

#include "types.h"

#define IMAGE_BITMAP 0u
#define LR_DEFAULTCOLOR 0x0000u

#define SRCCOPY static_cast<DWORD>(0x00CC0020)

// The bitmap resource name of module; type IMAGE_BITMAP only, width and height 0 (the bitmap's
// own size). Null when the resource is missing or not a bitmap GDI can read.
HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int width, int height, UINT flags);

// A memory DC (dc is ignored: every DC here has the one pixel format) holding a 1 x 1 bitmap
// until another is selected.
HDC CreateCompatibleDC(HDC dc);
// Selects a bitmap into a memory DC; returns the previously selected one, null on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop);
BOOL DeleteDC(HDC dc);
// Fails for a bitmap that is still selected into a DC.
BOOL DeleteObject(HGDIOBJ object);
