// The game's sprite sheet, 511 x 291: the eight bubbles at 64, 32, 16, 8 and 4 pixels along the
// top, the diamond background tile below them, filler elsewhere.
#pragma once

#include "Image.h"

constexpr int kSheetWidth = 511;
constexpr int kSheetHeight = 291;
constexpr Rgb kTileBlue = {36, 25, 255};
constexpr Rgb kTileMagenta = {218, 35, 255};
constexpr Rgb kFillerGreen = {48, 255, 48};
constexpr Rgb kFillerWhite = {255, 255, 255};
constexpr Rgb kFillerNearBlack = {8, 8, 8};

Image drawSpriteSheet();
