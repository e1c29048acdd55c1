/*
 * Decodes uncompressed 8, 24 and 32-bit device-independent bitmaps into 0x00RRGGBB pixels, top row
 * first. readDibLayout validates the header and sizes once and yields a layout that points into
 * the caller's bytes, so those must outlive it. decodeDibRect and decodeRow rely on that
 * validation and do no bounds checks on the rows themselves. decodeDib joins the two for a whole
 * image.
 */
#include "Dib.h"

#include "coredll/resources/ResourceReader.h"

namespace coredll {
namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;

std::uint32_t xrgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}

// One stored row's pixels from column x on, one loop per depth.
void decodeRow(const DibLayout& dib, const std::uint8_t* in, int x, int width, std::uint32_t* out) {
    if (dib.bitCount == 8) {
        for (int i = 0; i < width; ++i) {
            const std::uint32_t index = in[x + i];
            // An index past the palette takes entry 0, which exists because an 8-bit layout has at
            // least one entry. Entries are four bytes: blue, green, red and one unused.
            const std::uint8_t* entry = dib.palette + 4 * (index < dib.paletteEntries ? index : 0);
            out[i] = xrgb(entry[2], entry[1], entry[0]);
        }
        return;
    }
    const int bytes = dib.bitCount / 8;
    const std::uint8_t* p = in + static_cast<std::size_t>(x) * bytes;
    for (int i = 0; i < width; ++i, p += bytes) {
        // Stored order is blue, green, red; the fourth byte of a 32-bit pixel is ignored.
        out[i] = xrgb(p[2], p[1], p[0]);
    }
}

} // namespace

std::optional<DibLayout> readDibLayout(const std::uint8_t* data, std::size_t size) {
    ResourceReader header(data, size);
    DWORD headerSize = 0, rawWidth = 0, rawHeightBits = 0, compression = 0, colorsUsed = 0;
    WORD planes = 0, bitCount = 0;
    // Fields are read in their stored order; the 12 skipped bytes are the image size and the two
    // resolutions.
    if (!header.dword(&headerSize) || !header.dword(&rawWidth) || !header.dword(&rawHeightBits) ||
        !header.word(&planes) || !header.word(&bitCount) || !header.dword(&compression) ||
        !header.skip(12) || !header.dword(&colorsUsed)) {
        return std::nullopt;
    }
    const auto width = static_cast<std::int32_t>(rawWidth);
    const auto rawHeight = static_cast<std::int32_t>(rawHeightBits);
    // Longer headers are accepted, since the palette is located by headerSize rather than by the
    // fixed 40.
    if (headerSize < kInfoHeaderSize || headerSize > size || planes != 1 ||
        compression != kUncompressed || (bitCount != 8 && bitCount != 24 && bitCount != 32)) {
        return std::nullopt;
    }
    // rawHeight == INT32_MIN has no positive counterpart; the side limit rejects it.
    const bool topDown = rawHeight < 0;
    const std::int64_t height = topDown ? -static_cast<std::int64_t>(rawHeight) : rawHeight;
    if (width <= 0 || width > kMaxDibSide || height <= 0 || height > kMaxDibSide) {
        return std::nullopt;
    }

    std::uint64_t paletteEntries = 0;
    if (bitCount == 8) {
        // A zero count stands for the full 256 colours.
        paletteEntries = colorsUsed == 0 ? 256 : colorsUsed;
        if (paletteEntries > 256) {
            return std::nullopt;
        }
    }
    const std::uint64_t paletteOffset = headerSize;
    const std::uint64_t bitsOffset = paletteOffset + paletteEntries * 4;
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, so (120 + 31) / 32 * 4 = 16
    // bytes.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
    // This one check covers header, palette and all rows, in 64 bits so that large sides do not
    // wrap a 32-bit size.
    if (bitsOffset + stride * static_cast<std::uint64_t>(height) > size) {
        return std::nullopt;
    }
    DibLayout dib;
    dib.width = width;
    dib.height = static_cast<int>(height);
    dib.bitCount = bitCount;
    dib.topDown = topDown;
    dib.stride = static_cast<std::size_t>(stride);
    dib.rows = data + bitsOffset;
    dib.palette = data + paletteOffset;
    dib.paletteEntries = static_cast<std::uint32_t>(paletteEntries);
    return dib;
}

// The rectangle must lie inside the image, as it is not clipped here. pitch counts pixels of out,
// not bytes.
void decodeDibRect(const DibLayout& dib, int x, int y, int width, int height, std::uint32_t* out,
                   std::size_t pitch) {
    for (int row = y; row < y + height; ++row) {
        // Bottom-up images store the last row first: with height 4, row 0 is stored row 3.
        const int storedRow = dib.topDown ? row : dib.height - 1 - row;
        decodeRow(dib, dib.rows + dib.stride * static_cast<std::size_t>(storedRow), x, width, out);
        out += pitch;
    }
}

std::optional<DecodedBitmap> decodeDib(const std::uint8_t* data, std::size_t size) {
    const std::optional<DibLayout> dib = readDibLayout(data, size);
    if (!dib) {
        return std::nullopt;
    }
    DecodedBitmap bitmap;
    bitmap.width = dib->width;
    bitmap.height = dib->height;
    bitmap.pixels.resize(static_cast<std::size_t>(dib->width) *
                         static_cast<std::size_t>(dib->height));
    decodeDibRect(*dib, 0, 0, dib->width, dib->height, bitmap.pixels.data(),
                  static_cast<std::size_t>(dib->width));
    return bitmap;
}

} // namespace coredll
