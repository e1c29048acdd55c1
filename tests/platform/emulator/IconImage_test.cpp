/*
 * Builds tiny icon bitmaps and an icon group byte by byte, then checks what decodeIconBitmap and
 * largestIconInGroup make of them. putLittle lays down the little-endian fields, and iconBitmap
 * strings them into header, palette, pixels and mask. The tests decode that vector whole, cut it
 * short or overwrite one header field in it. The patched offsets count into the header iconBitmap
 * writes, so the two must change together.
 */
#include "emulator/IconImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using emulator::decodeIconBitmap;
using emulator::IconImage;
using emulator::largestIconInGroup;

// Low byte first, higher bytes dropped: 0x123456 in 3 bytes becomes 56 34 12. Keep bytes at 4 or
// less, as a shift by 32 would be undefined for this type.
void putLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// A 2x2 icon bitmap: rows bottom up, each padded to four bytes, then the AND mask.
// pixels[y][x] are 0xAARRGGBB (8 bits: palette indices), top row first; hidden[y][x] sets the mask.
std::vector<std::uint8_t> iconBitmap(int bits, const std::uint32_t pixels[2][2],
                                     const bool hidden[2][2],
                                     const std::vector<std::uint32_t>& palette = {}) {
    std::vector<std::uint8_t> out;
    // Eleven fields make up the 40 header bytes: width starts at 4, doubled height at 8, bits per
    // pixel at 14, compression at 16 and the palette count at 32.
    putLittle(out, 40, 4);
    putLittle(out, 2, 4);
    putLittle(out, 4, 4); // doubled height
    putLittle(out, 1, 2);
    putLittle(out, static_cast<std::uint32_t>(bits), 2);
    putLittle(out, 0, 4);
    putLittle(out, 0, 4);
    putLittle(out, 0, 4);
    putLittle(out, 0, 4);
    putLittle(out, static_cast<std::uint32_t>(palette.size()), 4);
    putLittle(out, 0, 4);
    for (std::uint32_t entry : palette) {
        putLittle(out, entry, 4);
    }
    for (int y = 1; y >= 0; --y) {
        std::size_t start = out.size();
        for (int x = 0; x < 2; ++x) {
            putLittle(out, pixels[y][x], bits / 8);
        }
        // Padding is counted from the row's own start: at 24 bits 6 bytes grow to 8, at 8 bits 2
        // grow to 4, and at 32 bits the 8 bytes need none.
        while ((out.size() - start) % 4 != 0) {
            out.push_back(0);
        }
    }
    for (int y = 1; y >= 0; --y) {
        // The leftmost pixel is the top bit, so a bottom row of {false, true} gives 0x40.
        std::uint8_t row =
            static_cast<std::uint8_t>((hidden[y][0] ? 0x80 : 0) | (hidden[y][1] ? 0x40 : 0));
        out.insert(out.end(), {row, 0, 0, 0});
    }
    return out;
}

TEST(IconImage, DecodesEachDepthTopRowFirstWithItsTransparency) {
    const bool cornerHidden[2][2] = {{false, false}, {false, true}};
    const bool noneHidden[2][2] = {{false, false}, {false, false}};

    const std::uint32_t rgb[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0x123456}};
    IconImage image;
    std::vector<std::uint8_t> data = iconBitmap(24, rgb, cornerHidden);
    ASSERT_TRUE(decodeIconBitmap(data.data(), data.size(), image));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    // The hidden corner loses its colour as well as its alpha, so 0x123456 comes out as 0; the
    // others gain alpha 0xFF.
    EXPECT_EQ(image.argb, (std::vector<std::uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0}));

    const std::uint32_t indices[2][2] = {{1, 0}, {0, 7}}; // 7 lies past the palette
    data = iconBitmap(8, indices, noneHidden, {0x000000, 0xABCDEF});
    ASSERT_TRUE(decodeIconBitmap(data.data(), data.size(), image));
    // An index past the two palette entries is no error: 7 decodes to opaque black.
    EXPECT_EQ(image.argb,
              (std::vector<std::uint32_t>{0xFFABCDEF, 0xFF000000, 0xFF000000, 0xFF000000}));

    // With its own alpha a 32-bit image ignores the mask.
    const std::uint32_t argb[2][2] = {{0x80FF0000, 0xFF00FF00}, {0x00000000, 0xFF123456}};
    data = iconBitmap(32, argb, cornerHidden);
    ASSERT_TRUE(decodeIconBitmap(data.data(), data.size(), image));
    EXPECT_EQ(image.argb, (std::vector<std::uint32_t>{0x80FF0000, 0xFF00FF00, 0, 0xFF123456}));
}

TEST(IconImage, RejectsMalformedAndTruncatedBitmaps) {
    const std::uint32_t rgb[2][2] = {{1, 2}, {3, 4}};
    const bool noneHidden[2][2] = {{false, false}, {false, false}};
    std::vector<std::uint8_t> good = iconBitmap(24, rgb, noneHidden);
    IconImage image;
    // The whole bitmap is 40 + 2 * 8 + 2 * 4 = 64 bytes, so sizes 0 to 63 must fail, even when
    // just the last padding byte of the mask is gone.
    for (std::size_t size = 0; size < good.size(); ++size) {
        EXPECT_FALSE(decodeIconBitmap(good.data(), size, image)) << size;
    }
    EXPECT_FALSE(decodeIconBitmap(nullptr, 100, image));

    struct Patch {
        std::size_t offset;
        std::uint32_t value;
        int bytes;
    } patches[] = {
        {14, 16, 2},         // 16 bits per pixel
        {16, 1, 4},          // compressed
        {4, 0, 4},           // no width
        {4, 0x80000000u, 4}, // negative width
        {4, 100000, 4},      // absurd width
        {8, 5, 4},           // odd doubled height
        {0, 0xFFFFFFFFu, 4}, // header larger than the data
    };
    for (const Patch& patch : patches) {
        // A fresh copy for each patch keeps one wrong field from hiding behind another.
        std::vector<std::uint8_t> bad = good;
        for (int i = 0; i < patch.bytes; ++i) {
            bad[patch.offset + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(patch.value >> (8 * i));
        }
        EXPECT_FALSE(decodeIconBitmap(bad.data(), bad.size(), image)) << patch.offset;
    }
}

TEST(IconImage, GroupGivesItsLargestDeepestImage) {
    std::vector<std::uint8_t> group;
    // The six-byte group header: zero, type 1 for icons, then a count of 4 that stays the same
    // while the tests below shorten the data.
    putLittle(group, 0, 2);
    putLittle(group, 1, 2);
    putLittle(group, 4, 2);
    // Appends one 14-byte entry; the id comes last, so losing a single byte already loses the id.
    // Sides must stay below 256 to fit their byte.
    auto entry = [&group](int side, int bits, int id) {
        group.insert(group.end(),
                     {static_cast<std::uint8_t>(side), static_cast<std::uint8_t>(side), 0, 0});
        putLittle(group, 1, 2);
        putLittle(group, static_cast<std::uint32_t>(bits), 2);
        putLittle(group, 1000, 4);
        putLittle(group, static_cast<std::uint32_t>(id), 2);
    };
    entry(32, 24, 1);
    entry(64, 8, 2);
    entry(64, 24, 3);
    entry(16, 24, 4);
    // Size decides before depth: 64 at 24 bits beats 64 at 8 bits, and both beat 32 at 24 bits.
    EXPECT_EQ(largestIconInGroup(group.data(), group.size()), 3);
    // An entry cut short is not read; the count may claim more than is there.
    EXPECT_EQ(largestIconInGroup(group.data(), group.size() - 1), 3);
    // 62 - 1 - 14 = 47 bytes, one short of the 48 that three entries need, so the 8-bit image with
    // id 2 is the best left.
    EXPECT_EQ(largestIconInGroup(group.data(), group.size() - 1 - 14), 2);
    EXPECT_EQ(largestIconInGroup(group.data(), 6 + 14), 1);
    EXPECT_EQ(largestIconInGroup(group.data(), 5), 0);
    group[2] = 2; // not an icon group (cursor)
    EXPECT_EQ(largestIconInGroup(group.data(), group.size()), 0);
}

} // namespace
