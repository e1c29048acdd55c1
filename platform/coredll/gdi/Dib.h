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

// Uncompressed 8-, 24- and 32-bit DIBs up to kMaxDibSide pixels a side; none for anything else,
// including a header or row data that does not fit in size bytes.
constexpr int kMaxDibSide = 8192;
std::optional<DecodedBitmap> decodeDib(const std::uint8_t* data, std::size_t size);

} // namespace coredll
