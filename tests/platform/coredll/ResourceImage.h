// Builds small .res images in memory, the way the resource compiler lays them out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace resource_testing {

struct Id {
    std::u16string name; // empty: use the ordinal
    std::uint16_t ordinal = 0;
};

// Little-endian, and bits above the low 16 are dropped: 0x12345 is written as 45 23.
inline void putU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void putU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    putU16(out, value & 0xFFFF);
    putU16(out, value >> 16);
}

inline void putId(std::vector<std::uint8_t>& out, const Id& id) {
    // 0xFFFF announces an ordinal, so ordinal 7 becomes FF FF 07 00; a name is its units and a
    // closing zero.
    if (id.name.empty()) {
        putU16(out, 0xFFFF);
        putU16(out, id.ordinal);
        return;
    }
    for (char16_t c : id.name) {
        putU16(out, c);
    }
    putU16(out, 0);
}

// Pads relative to the start of the buffer, so a part built separately must later land on a
// multiple of four.
inline void align(std::vector<std::uint8_t>& out) {
    while (out.size() % 4 != 0) {
        out.push_back(0);
    }
}

class ResourceImage {
  public:
    ResourceImage() { add({u"", 0}, {u"", 0}, {}); } // the empty leading record

    ResourceImage& add(const Id& type, const Id& name, const std::vector<std::uint8_t>& data) {
        // Built apart because its length is written ahead of it. Its padding still holds in the
        // image, since the record starts aligned and the two size fields take 8 bytes.
        std::vector<std::uint8_t> header;
        putId(header, type);
        putId(header, name);
        align(header);
        putU32(header, 0);     // data version
        putU16(header, 0x30);  // memory flags
        putU16(header, 0x409); // language
        putU32(header, 0);     // version
        putU32(header, 0);     // characteristics
        putU32(bytes, static_cast<std::uint32_t>(data.size()));
        // The header size counts both size fields: two ordinals give 8 + 16 = 24 bytes, so 32 is
        // written.
        putU32(bytes, static_cast<std::uint32_t>(8 + header.size()));
        bytes.insert(bytes.end(), header.begin(), header.end());
        bytes.insert(bytes.end(), data.begin(), data.end());
        // The data size above leaves this padding out; without it the next record would start
        // misaligned.
        align(bytes);
        return *this;
    }

    std::vector<std::uint8_t> bytes;
};

// An uncompressed DIB as a bitmap resource holds it; rows given top first as 0xRRGGBB.
inline std::vector<std::uint8_t> dib24(int width, const std::vector<std::uint32_t>& topDown) {
    // Width must not be zero, and pixels short of a full row are dropped.
    const int height = static_cast<int>(topDown.size()) / width;
    std::vector<std::uint8_t> out;
    putU32(out, 40);
    putU32(out, static_cast<std::uint32_t>(width));
    putU32(out, static_cast<std::uint32_t>(height));
    putU16(out, 1);
    putU16(out, 24);
    // Six zero fields bring the header from 16 bytes to the 40 it declares.
    for (int i = 0; i < 6; ++i) {
        putU32(out, 0);
    }
    // A positive height means the bottom row is stored first.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = topDown[static_cast<std::size_t>(y) * width + x];
            // Blue goes first: 0x112233 becomes 33 22 11.
            out.push_back(static_cast<std::uint8_t>(p));
            out.push_back(static_cast<std::uint8_t>(p >> 8));
            out.push_back(static_cast<std::uint8_t>(p >> 16));
        }
        // Rows fill whole groups of four bytes: width 3 gives 9, padded to 12.
        align(out);
    }
    return out;
}

} // namespace resource_testing
