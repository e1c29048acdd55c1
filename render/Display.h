// Everything the program draws with: the DirectDraw object, the primary surface (the screen) with
// a clipper bound to the main window, the square back buffer each frame is composed in, and the
// sprite surface holding the sprite sheet. Created once after the main window, released once at
// the end; every pointer is null until created and after release.
#pragma once

#include <ddraw.h>

extern LPDIRECTDRAW directDraw;
extern LPDIRECTDRAWSURFACE primarySurface;
extern LPDIRECTDRAWCLIPPER clipper;
extern LPDIRECTDRAWSURFACE backBuffer;
extern LPDIRECTDRAWSURFACE spriteSurface;
// Black is transparent in every blit from the sprite surface.
extern const DDCOLORKEY spriteColorKey;

// True when the DirectDraw object exists and took the window's cooperative level.
bool CreateDirectDraw(HWND window);
// True when the primary surface and the back buffer (side: the larger client dimension) exist;
// only then is the sprite surface made.
bool CreateSurfaces(HWND window);
// Copies the sprite sheet (bitmap 129) onto the sprite surface; skips what it cannot get.
bool LoadSpriteSheet();
// Copies the client-sized top-left block of the back buffer onto the window's client area.
void PresentFrame();
// After a display reset: brings the primary surface back (the others are kept as they are).
void RestorePrimary();
void ReleaseDisplay();
