#include "Letterbox.h"

#include <cstdint>

namespace emulator::sdl {

Placement fitScreen(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
    if (screenWidth <= 0 || screenHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
        return {0, 0, 0, 0};
    }
    // Whole multiples keep every emulated pixel the same size under nearest filtering.
    int factor = windowWidth / screenWidth < windowHeight / screenHeight
                     ? windowWidth / screenWidth
                     : windowHeight / screenHeight;
    if (factor >= 1) {
        int width = screenWidth * factor;
        int height = screenHeight * factor;
        return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
    }
    // A window smaller than the screen: shrink as far as needed, aspect kept.
    // Compare windowWidth / screenWidth with windowHeight / screenHeight without rounding.
    std::int64_t widthByHeight = std::int64_t{windowWidth} * screenHeight;
    std::int64_t heightByWidth = std::int64_t{windowHeight} * screenWidth;
    int width = windowWidth;
    int height = windowHeight;
    if (widthByHeight > heightByWidth) {
        width = static_cast<int>(heightByWidth / screenHeight); // bars left and right
    } else {
        height = static_cast<int>(widthByHeight / screenWidth); // bars above and below
    }
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

bool windowToScreen(const Placement& placement, int screenWidth, int screenHeight, int windowX,
                    int windowY, int* screenX, int* screenY) {
    std::int64_t dx = std::int64_t{windowX} - placement.x;
    std::int64_t dy = std::int64_t{windowY} - placement.y;
    if (placement.width <= 0 || placement.height <= 0 || dx < 0 || dy < 0 ||
        dx >= placement.width || dy >= placement.height) {
        return false;
    }
    *screenX = static_cast<int>(dx * screenWidth / placement.width);
    *screenY = static_cast<int>(dy * screenHeight / placement.height);
    return true;
}

} // namespace emulator::sdl
