/*
 * Tells a tap from a drag: past the threshold a touch stays a drag, even if the finger returns.
 */
#include "TouchAim.h"

namespace emulator::web {

bool TouchAim::press(int x, int y, bool onPlayfield) {
    if (down || !onPlayfield) {
        return false;
    }
    down = true;
    dragged = false;
    startX = lastX = x;
    startY = lastY = y;
    return true;
}

void TouchAim::move(int x, int y) {
    if (!down) {
        return;
    }
    lastX = x;
    lastY = y;
    long dx = x - startX;
    long dy = y - startY;
    // Squares avoid a root: with dragPixels 8, (5, 6) gives 61, within 64, but (6, 6) gives 72 and
    // drags.
    if (dx * dx + dy * dy > static_cast<long>(dragPixels) * dragPixels) {
        dragged = true;
    }
}

bool TouchAim::release(bool cancelled, int* x, int* y) {
    if (!down) {
        return false;
    }
    down = false;
    *x = startX;
    *y = startY;
    return !dragged && !cancelled;
}

} // namespace emulator::web
