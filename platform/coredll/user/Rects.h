// Rectangle comparison shared by the window manager and DirectDraw.
#pragma once

#include <windows.h>

namespace coredll {

inline bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace coredll
