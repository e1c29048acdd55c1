/*
 * Decodes an icon resource's bitmap into ARGB pixels and picks the best image of an icon group.
 * decodeIconBitmap first has readLayout turn the header into byte offsets and row lengths and
 * check them against the buffer's size. pixelAt and maskHides then index the data without further
 * checks, so they may be called only with a Layout that readLayout accepted. largestIconInGroup
 * works separately, on the group's directory, and yields the id of the image to load.
 */
#include "IconImage.h"

namespace emulator {
namespace {

// Takes at most 4 bytes, lowest first, whatever the host's byte order and alignment: 0x34 0x12
// gives 0x1234.
std::uint32_t readLittle(const std::uint8_t* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | p[i];
    }
    return value;
}

// Rows are padded to whole 32-bit words. A 33-pixel mask row takes (33 + 31) / 32 * 4 = 8 bytes,
// and a 5-pixel row of 24 bits takes 16.
std::size_t rowBytes(std::uint64_t width, std::uint64_t bitsPerPixel) {
    return static_cast<std::size_t>((width * bitsPerPixel + 31) / 32 * 4);
}

constexpr std::size_t kHeaderSize = 40;
constexpr int kLargestSide = 256;

// The offsets count bytes from the start of the data, where header, palette, colour rows and mask
// rows follow each other.
struct Layout {
    int width, height, bits;
    std::size_t paletteOffset, paletteEntries, pixelsOffset, pixelRow, maskOffset, maskRow;
};

bool readLayout(const std::uint8_t* data, std::size_t size, Layout& layout) {
    if (data == nullptr || size < kHeaderSize) {
        return false;
    }
    std::uint32_t headerSize = readLittle(data, 4);
    std::int32_t width = static_cast<std::int32_t>(readLittle(data + 4, 4));
    std::int32_t doubledHeight = static_cast<std::int32_t>(readLittle(data + 8, 4));
    int bits = static_cast<int>(readLittle(data + 14, 2));
    std::uint32_t compression = readLittle(data + 16, 4);
    std::uint32_t colorsUsed = readLittle(data + 32, 4);
    // The limits on the sides also keep the row and offset products below small. The height must
    // be even because it counts the colour rows and the mask rows together: 64 means a 32-pixel
    // icon.
    if (headerSize < kHeaderSize || headerSize > size || width <= 0 || width > kLargestSide ||
        doubledHeight <= 0 || doubledHeight / 2 > kLargestSide || doubledHeight % 2 != 0 ||
        compression != 0 || (bits != 8 && bits != 24 && bits != 32)) {
        return false;
    }
    layout.width = width;
    layout.height = doubledHeight / 2;
    layout.bits = bits;
    layout.paletteOffset = headerSize;
    // A colour count of 0 stands for the full 256 entries, and a larger count is cut to 256, as an
    // 8-bit index reaches no further.
    layout.paletteEntries =
        bits == 8 ? (colorsUsed == 0 || colorsUsed > 256 ? 256 : colorsUsed) : 0;
    layout.pixelsOffset = layout.paletteOffset + layout.paletteEntries * 4;
    layout.pixelRow = rowBytes(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(bits));
    layout.maskOffset =
        layout.pixelsOffset + layout.pixelRow * static_cast<std::size_t>(layout.height);
    layout.maskRow = rowBytes(static_cast<std::uint64_t>(width), 1);
    // The mask comes last, so when its end fits in the data, everything before it fits too.
    return layout.maskOffset + layout.maskRow * static_cast<std::size_t>(layout.height) <= size;
}

// The row is in stored order, so row 0 is the bottom of the picture. The 8-bit and 24-bit forms
// come back opaque; a 32-bit pixel keeps its top byte as stored.
std::uint32_t pixelAt(const std::uint8_t* data, const Layout& layout, int x, int row) {
    const std::uint8_t* line =
        data + layout.pixelsOffset + layout.pixelRow * static_cast<std::size_t>(row);
    if (layout.bits == 8) {
        std::size_t index = line[x];
        if (index >= layout.paletteEntries) {
            return 0xFF000000u; // an index past the palette shows black
        }
        const std::uint8_t* entry = data + layout.paletteOffset + index * 4;
        // A palette entry is blue, green, red and a reserved byte; reading three of them gives
        // 0xRRGGBB without the reserved one.
        return 0xFF000000u | readLittle(entry, 3);
    }
    const std::uint8_t* p =
        line + static_cast<std::size_t>(x) * static_cast<std::size_t>(layout.bits / 8);
    return layout.bits == 32 ? readLittle(p, 4) : 0xFF000000u | readLittle(p, 3);
}

bool maskHides(const std::uint8_t* data, const Layout& layout, int x, int row) {
    const std::uint8_t* line =
        data + layout.maskOffset + layout.maskRow * static_cast<std::size_t>(row);
    // The leftmost pixel is the highest bit of its byte: x = 10 is in byte 1, shifted right by 5.
    return (line[x / 8] >> (7 - x % 8)) & 1;
}

} // namespace

bool decodeIconBitmap(const std::uint8_t* data, std::size_t size, IconImage& image) {
    // The image is not touched until the layout has been accepted, so a failed call leaves the
    // caller's picture as it was.
    Layout layout{};
    if (!readLayout(data, size, layout)) {
        return false;
    }
    image.width = layout.width;
    image.height = layout.height;
    image.argb.assign(
        static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height), 0);
    // A 32-bit image with any alpha carries its own transparency; otherwise the mask decides.
    bool ownAlpha = false;
    for (int row = 0; row < layout.height && layout.bits == 32; ++row) {
        for (int x = 0; x < layout.width; ++x) {
            ownAlpha = ownAlpha || (pixelAt(data, layout, x, row) >> 24) != 0;
        }
    }
    for (int row = 0; row < layout.height; ++row) {
        int y = layout.height - 1 - row; // rows are stored bottom up
        for (int x = 0; x < layout.width; ++x) {
            std::uint32_t pixel = pixelAt(data, layout, x, row);
            if (!ownAlpha) {
                // Without alpha of its own a shown pixel must be made opaque, since a 32-bit image
                // may hold 0 in all its top bytes.
                pixel = maskHides(data, layout, x, row) ? 0 : (pixel | 0xFF000000u);
            }
            image.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(layout.width) +
                       static_cast<std::size_t>(x)] = pixel;
        }
    }
    return true;
}

std::uint16_t largestIconInGroup(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kDirectorySize = 6;
    constexpr std::size_t kEntrySize = 14;
    // The second 16-bit field is the directory's type, where 1 means icons.
    if (data == nullptr || size < kDirectorySize || readLittle(data + 2, 2) != 1) {
        return 0;
    }
    std::size_t count = readLittle(data + 4, 2);
    std::uint16_t best = 0;
    std::uint32_t bestSide = 0, bestBits = 0;
    // A count larger than the data holds is not an error: the loop stops at the last whole entry.
    for (std::size_t i = 0; i < count && kDirectorySize + (i + 1) * kEntrySize <= size; ++i) {
        const std::uint8_t* entry = data + kDirectorySize + i * kEntrySize;
        // The width is stored in one byte, so 256 is written as 0.
        std::uint32_t side = entry[0] == 0 ? 256 : entry[0];
        std::uint32_t bits = readLittle(entry + 6, 2);
        // Both comparisons are strict, so of two equal entries the first one stays.
        if (side > bestSide || (side == bestSide && bits > bestBits)) {
            best = static_cast<std::uint16_t>(readLittle(entry + 12, 2));
            bestSide = side;
            bestBits = bits;
        }
    }
    return best;
}

} // namespace emulator
