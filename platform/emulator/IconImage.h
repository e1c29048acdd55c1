// The program's icon as a picture for the host window: the largest image of an icon group
// resource, decoded from its device-independent bitmap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace emulator {

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // top row first; alpha 0 where the mask is transparent
};

// Decodes one icon image (a BITMAPINFOHEADER bitmap of 8, 24 or 32 bits per pixel with its AND
// mask, height given doubled). False for anything malformed or truncated.
bool decodeIconBitmap(const std::uint8_t* data, std::size_t size, IconImage& image);

// Of an icon group directory, the resource id of its largest image (the deepest colour on a tie);
// 0 when the directory is malformed or empty.
std::uint16_t largestIconInGroup(const std::uint8_t* data, std::size_t size);

// Icon resource iconId of the running program, through the program's own resource functions.
bool loadProgramIcon(std::uint16_t iconId, IconImage& image);

} // namespace emulator
