// The game's sprite sheet, 511 x 291: the eight bubbles at 64, 32, 16, 8 and 4 pixels along the
// top, the diamond background tile below them, filler elsewhere.
#pragma once

#include "Image.h"

constexpr int sheetWidth = 511;
constexpr int sheetHeight = 291;
constexpr Rgb tileBlue = {36, 25, 255};
constexpr Rgb tileMagenta = {218, 35, 255};
constexpr Rgb fillerGreen = {48, 255, 48};
constexpr Rgb fillerWhite = {255, 255, 255};
constexpr Rgb fillerNearBlack = {8, 8, 8};

Image drawSpriteSheet();
