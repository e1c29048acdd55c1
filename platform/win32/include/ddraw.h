// The desktop's DirectDraw, with the device conventions the program is written to: records carry
// the size they have in this build, and cooperative level 0 is the normal windowed level, which the
// desktop only accepts spelled as DDSCL_NORMAL.
#pragma once

#include_next <ddraw.h>

#define DDSURFACEDESC_DEVICE_SIZE static_cast<DWORD>(sizeof(DDSURFACEDESC))
#define DDBLTFX_DEVICE_SIZE static_cast<DWORD>(sizeof(DDBLTFX))

inline DWORD DesktopCooperativeLevel(DWORD deviceFlags) {
    return deviceFlags != 0 ? deviceFlags : DDSCL_NORMAL;
}
#define SetCooperativeLevel(window, flags)                                                         \
    SetCooperativeLevel(window, DesktopCooperativeLevel(flags))
