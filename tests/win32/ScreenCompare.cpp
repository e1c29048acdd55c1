/*
 * Decides whether two screenshots show the same scene although their sprites were shrunk by
 * different samplings. ClientAreaOf first cuts the emulator's full screen down to the rows the
 * other picture covers. ImagesAgree then insists on equal sizes, which the later steps rely on
 * because they index both pictures with one set of coordinates. Strays marks each pixel that the
 * other picture's surroundings cannot explain, and the pictures disagree once four such marks form
 * a square.
 */
#include "tests/win32/ScreenCompare.h"

#include <cstddef>
#include <cstdio>

namespace {

constexpr int kTaskbarHeight = 26;

// True when each channel of colour lies between the least and the greatest value of that channel
// among the pixels around (x, y) in image, the one at (x, y) included.
bool WithinNeighbourhood(const Image& image, int x, int y, std::uint32_t colour) {
    // Blue, green and red are judged separately, so a colour passes even if no single neighbour
    // has it: between 0x200000 and 0x000020, 0x200020 is accepted.
    for (int shift = 0; shift <= 16; shift += 8) {
        std::uint32_t value = (colour >> shift) & 0xFF;
        std::uint32_t least = 0xFF;
        std::uint32_t greatest = 0;
        for (int ny = y - 1; ny <= y + 1; ++ny) {
            for (int nx = x - 1; nx <= x + 1; ++nx) {
                // At the border only the neighbours inside the picture count.
                if (nx >= 0 && ny >= 0 && nx < image.width && ny < image.height) {
                    std::uint32_t around = (image.at(nx, ny) >> shift) & 0xFF;
                    least = around < least ? around : least;
                    greatest = around > greatest ? around : greatest;
                }
            }
        }
        if (value < least || value > greatest) {
            return false;
        }
    }
    return true;
}

// Where either picture has a pixel that the other's neighbourhood does not account for.
std::vector<bool> Strays(const Image& expected, const Image& actual) {
    std::vector<bool> strays(expected.pixels.size(), false);
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            std::uint32_t seen = actual.at(x, y);
            std::uint32_t wanted = expected.at(x, y);
            // Both directions are needed. A lone 0xFF in a flat 0x20 area of expected is a stray
            // although the 0x20 seen there lies within expected's own range, because 0xFF lies
            // outside actual's.
            strays[static_cast<std::size_t>(y) * expected.width + x] =
                seen != wanted && (!WithinNeighbourhood(expected, x, y, seen) ||
                                   !WithinNeighbourhood(actual, x, y, wanted));
        }
    }
    return strays;
}

// The top-left corner of the first 2 x 2 square of strays; false when there is none.
bool FindStraySquare(int width, int height, const std::vector<bool>& strays, int* x, int* y) {
    auto stray = [&](int px, int py) { return strays[static_cast<std::size_t>(py) * width + px]; };
    // Stops one short of the last row and column, since the square reaches one further. A picture
    // one pixel wide or high therefore has no square. After false, *x and *y mark no square.
    for (*y = 0; *y + 1 < height; ++*y) {
        for (*x = 0; *x + 1 < width; ++*x) {
            if (stray(*x, *y) && stray(*x + 1, *y) && stray(*x, *y + 1) && stray(*x + 1, *y + 1)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

Image ClientAreaOf(const Image& screen, int clientHeight) {
    Image client;
    client.width = screen.width;
    client.height = clientHeight;
    // A screen too short yields an empty picture of height 0, which ImagesAgree then rejects by
    // size against any picture with rows.
    if (screen.height < kTaskbarHeight + clientHeight) {
        client.height = 0;
        return client;
    }
    // For a 240-pixel-wide screen and clientHeight 294, this skips 6240 pixels and copies 70560;
    // rows further down are dropped.
    auto first = screen.pixels.begin() + static_cast<std::ptrdiff_t>(kTaskbarHeight) * screen.width;
    client.pixels.assign(first, first + static_cast<std::ptrdiff_t>(clientHeight) * screen.width);
    return client;
}

bool ImagesAgree(const Image& expected, const Image& actual, std::string* error) {
    if (expected.width != actual.width || expected.height != actual.height) {
        *error = "sizes differ: " + std::to_string(expected.width) + "x" +
                 std::to_string(expected.height) + " expected, " + std::to_string(actual.width) +
                 "x" + std::to_string(actual.height) + " seen";
        return false;
    }
    int x = 0;
    int y = 0;
    if (FindStraySquare(expected.width, expected.height, Strays(expected, actual), &x, &y)) {
        char where[128];
        std::snprintf(
            where, sizeof where, "the pictures differ at (%d, %d): %06X expected, %06X seen", x, y,
            static_cast<unsigned>(expected.at(x, y)), static_cast<unsigned>(actual.at(x, y)));
        *error = where;
        return false;
    }
    return true;
}
