// Device-independent bitmaps as bitmap resources store them: a BITMAPINFOHEADER (or a later,
// longer version), an optional colour table, then the rows. Decoded to top-down 32-bit XRGB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace coredll {

struct DecodedBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // row after row, top row first
};

// Where a DIB's rows lie and how to read them; it points into the bytes it was read from.
struct DibLayout {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    bool topDown = false;
    std::size_t stride = 0; // bytes from one stored row to the next
    const std::uint8_t* rows = nullptr;
    const std::uint8_t* palette = nullptr;
    std::uint32_t paletteEntries = 0;
};

// Uncompressed 8-, 24- and 32-bit DIBs up to kMaxDibSide pixels a side; none for anything else,
// including a header or row data that does not fit in size bytes.
constexpr int kMaxDibSide = 8192;
std::optional<DibLayout> readDibLayout(const std::uint8_t* data, std::size_t size);

// The width x height pixels at (x, y) of the picture (from its top row), which lie inside it,
// into out, whose rows are pitch pixels apart.
void decodeDibRect(const DibLayout& dib, int x, int y, int width, int height, std::uint32_t* out,
                   std::size_t pitch);

// The whole picture; none when readDibLayout finds none.
std::optional<DecodedBitmap> decodeDib(const std::uint8_t* data, std::size_t size);

} // namespace coredll
