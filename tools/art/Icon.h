// The program icon: three bubbles stacked like a shot about to land, at 64, 48, 32 and 16 pixels,
// each in 256 colours and in 24-bit colour, written as one .ico file.
#pragma once

#include <string>

bool writeProgramIcon(const std::string& path);

// The same drawing for desktop menus, at the .ico's sizes and at 128 and 256 pixels, as
// <folder>/<N>x<N>/apps/vantrel.png: the layout of an icon theme such as hicolor.
bool writeThemeIcons(const std::string& folder);

// The same drawing for the web page: <folder>/favicon.png (32 pixels), icon-192.png and
// icon-512.png (black transparent) and icon-maskable-512.png, on the title bar's blue and inside
// the middle circle a launcher may keep.
bool writeWebIcons(const std::string& folder);
