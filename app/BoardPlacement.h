// Where the square board sits in the client area, and which way up the display is.
#pragma once

#include <windows.h>

// The board's side in pixels: the smaller client dimension.
int BoardSideFor(const RECT& client);
// Recomputes boardOffset from clientRect: the board square centred along the longer axis.
void ComputeBoardOffset();
// The display rotation in degrees from HKLM\System\GDI\Rotation "Angle"; 0 when it cannot be read.
int ReadRotationAngle();
