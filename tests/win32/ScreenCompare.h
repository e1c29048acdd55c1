// Screenshots of the program under Wine and of the headless emulator, and the rule by which they
// agree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, rows top to bottom
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The part of a screenshot of the whole handheld screen that is its client area: below the 26-pixel
// taskbar, as tall as clientHeight.
Image ClientAreaOf(const Image& screen, int clientHeight);

// A stretched sprite's source is sampled at pixel centres by the emulator and stepped in 16.16
// fixed point from the left edge by Wine, so where sprites are shrunk the two pick source pixels up
// to one apart, and each picks some that the other skips. Such a pixel's colour lies, channel by
// channel, within the range of the pixels around the same place in the other picture, and the
// pixels where the pictures differ beyond that range stand alone. So the pictures agree when no
// 2 x 2 square of pixels differs beyond it. A missing sprite, a wrong colour or background, or a
// sprite out of place by two pixels or more differs over whole areas or along whole edges two
// pixels wide, which hold such squares.
bool ImagesAgree(const Image& expected, const Image& actual, std::string* error);
