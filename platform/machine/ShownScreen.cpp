/*
 * Compares the areas a Screen reports as written with a private copy of the pixels last shown, and
 * returns the parts that really differ. Each call updates the copy and the mark, so a difference
 * is reported once. The returned vector is reused, and the next call clears it.
 */
#include "ShownScreen.h"

#include <algorithm>
#include <cstring>

namespace machine {

bool ShownScreen::rowDiffers(const Screen& screen, const ScreenRect& part, int y) const {
    const std::size_t start = static_cast<std::size_t>(y) * width + part.left;
    return std::memcmp(&pixels[start], &screen.pixels[start],
                       static_cast<std::size_t>(part.right - part.left) * sizeof(pixels[0])) != 0;
}

const std::vector<ScreenRect>& ShownScreen::takeChanges(const Screen& screen) {
    written.clear();
    parts.clear();
    // The width is compared too, since 240 x 320 and 320 x 240 hold equally many pixels. After
    // forget the copy is empty, so this branch runs again.
    if (pixels.size() != screen.pixels.size() || width != screen.width) {
        pixels = screen.pixels;
        width = screen.width;
        mark = screen.changeCount();
        if (!pixels.empty()) {
            parts.push_back({0, 0, screen.width, screen.height});
        }
        return parts;
    }
    screen.changedSince(mark, written);
    mark = screen.changeCount();
    for (ScreenRect part : written) {
        while (part.top < part.bottom && !rowDiffers(screen, part, part.top)) {
            ++part.top;
        }
        while (part.top < part.bottom && !rowDiffers(screen, part, part.bottom - 1)) {
            --part.bottom;
        }
        if (part.top == part.bottom) {
            continue;
        }
        // Copied before the next part is examined, so rows that an overlapping later part shares
        // are no longer seen as different there.
        for (int y = part.top; y < part.bottom; ++y) {
            const std::size_t start = static_cast<std::size_t>(y) * width + part.left;
            std::copy_n(&screen.pixels[start], part.right - part.left, &pixels[start]);
        }
        parts.push_back(part);
    }
    return parts;
}

} // namespace machine
