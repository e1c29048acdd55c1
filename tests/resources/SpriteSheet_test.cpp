// The committed sprite sheet (resources/sprites.bmp), checked pixel by pixel against the layout
// the game's source rectangles rely on.
#include "coredll/gdi/Dib.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// Colours are 0xRRGGBB and compared exactly, so saving the sheet in a lossy format would fail
// these tests.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kBlue = 0x2419FF;    // (36, 25, 255)
constexpr std::uint32_t kMagenta = 0xDA23FF; // (218, 35, 255)
constexpr std::uint32_t kGreen = 0x30FF30;   // (48, 255, 48)
constexpr std::uint32_t kWhite = 0xFFFFFF;
// Differs from pure black, so a colour key of exactly 0 does not cut it out.
constexpr std::uint32_t kNearBlack = 0x080808;

struct Region {
    int x0, y0, x1, y1; // inclusive
    std::uint32_t color;
};

// Loads the sheet once for the whole suite. The raw bytes in file serve the header and resource
// checks, the decoded pixels in sheet the checks of the picture.
class SpriteSheet : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const char* source = std::getenv("VANTREL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        std::ifstream in(std::string(source) + "/resources/sprites.bmp", std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // 54 bytes are the 14-byte file header plus the 40-byte info header, so a longer file can
        // be read at the header offsets used below. The decoder is given the data from the info
        // header on.
        ASSERT_GT(file.size(), 54u);
        sheet = coredll::decodeDib(file.data() + 14, file.size() - 14);
        ASSERT_TRUE(sheet.has_value());
    }

    // Does no range check: callers keep x below 511 and y below 291.
    static std::uint32_t at(int x, int y) {
        return sheet->pixels[static_cast<std::size_t>(y) * sheet->width + x];
    }

    // Bitmap header fields are little-endian. The top byte is widened to unsigned first, because
    // shifting it by 24 as an int could reach the sign bit.
    static std::uint32_t readU32(std::size_t offset) {
        return file[offset] | (file[offset + 1] << 8) | (file[offset + 2] << 16) |
               (static_cast<std::uint32_t>(file[offset + 3]) << 24);
    }

    static std::vector<std::uint8_t> file;
    static std::optional<coredll::DecodedBitmap> sheet;
};

// Static members that are not inline need this definition outside the class.
std::vector<std::uint8_t> SpriteSheet::file;
std::optional<coredll::DecodedBitmap> SpriteSheet::sheet;

TEST_F(SpriteSheet, IsA24BitBitmapWithoutPaletteOf511By291) {
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(readU32(10), 54u) << "pixels right after the headers: no colour table";
    // Offsets after 14 count within the info header: 4 is the width, 8 the height, 14 the bits per
    // pixel and 32 the number of colours used.
    EXPECT_EQ(readU32(14 + 4), 511u);
    EXPECT_EQ(readU32(14 + 8), 291u);
    EXPECT_EQ(file[14 + 14], 24);
    EXPECT_EQ(readU32(14 + 32), 0u) << "colours used";
}

TEST_F(SpriteSheet, FillerRegionsHaveTheirColours) {
    // Beside the bubble rows the filler starts where eight cells end: 8 * 32 = 256, 8 * 16 = 128,
    // 8 * 8 = 64 and 8 * 4 = 32. The row of 64-pixel cells takes the full width and has none.
    const Region regions[] = {
        {256, 64, 510, 95, kGreen},     {128, 96, 510, 111, kGreen},
        {64, 112, 510, 119, kGreen},    {32, 120, 510, 127, kWhite},
        {160, 120, 510, 207, kWhite},   {160, 208, 510, 290, kNearBlack},
        {0, 288, 159, 290, kNearBlack},
    };
    for (const Region& r : regions) {
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int x = r.x0; x <= r.x1; ++x) {
                ASSERT_EQ(at(x, y), r.color) << x << "," << y;
            }
        }
    }
}

TEST_F(SpriteSheet, BackgroundTileRepeatsDiamondsEvery80Pixels) {
    for (int y = 128; y <= 287; ++y) {
        for (int x = 0; x <= 159; ++x) {
            const std::uint32_t pixel = at(x, y);
            ASSERT_TRUE(pixel == kBlue || pixel == kMagenta) << x << "," << y;
            // Compares with the same place in the first tile: (100, 210) is checked against (20,
            // 130), since 82 % 80 = 2.
            ASSERT_EQ(pixel, at(x % 80, 128 + (y - 128) % 80)) << x << "," << y;
        }
    }
    // Centres of the four diamonds, 40 pixels into each tile.
    for (const auto& [x, y] : {std::pair{40, 168}, {120, 168}, {40, 248}, {120, 248}}) {
        EXPECT_EQ(at(x, y), kMagenta) << x << "," << y;
    }
    // The cell the game stretches over the board: one diamond with blue corners.
    for (const auto& [x, y] : {std::pair{0, 129}, {78, 129}, {0, 206}, {78, 206}}) {
        // The game's source rectangle {0, 129, 79, 207} excludes its right and bottom edges, so
        // its last pixel is (78, 206).
        EXPECT_EQ(at(x, y), kBlue) << x << "," << y;
    }
}

// Bubbles are balls on pure black: each cell's corners are black (cut out by the colour key),
// most of it is not, and its average colour is the named colour.
TEST_F(SpriteSheet, BubbleRowsHoldTheEightColoursOnBlack) {
    struct Average {
        long r, g, b;
    };
    constexpr long margin = 30; // by which a colour's main channels lead the others
    // Top row and cell size of each bubble row. The rows follow without gaps: 0 + 64 = 64, 64 + 32
    // = 96, 96 + 16 = 112, 112 + 8 = 120.
    for (const auto& [rowY, size] : {std::pair{0, 64}, {64, 32}, {96, 16}, {112, 8}, {120, 4}}) {
        std::vector<Average> averages;
        for (int color = 0; color < 8; ++color) {
            const int left = color * size;
            // The last 64-pixel cell would end at column 511, but the sheet is 511 wide and stops
            // at 510.
            const int right = std::min(left + size - 1, 510);
            const int bottom = rowY + size - 1;
            for (const auto& [x, y] :
                 {std::pair{left, rowY}, {right, rowY}, {left, bottom}, {right, bottom}}) {
                EXPECT_EQ(at(x, y), kBlack) << "size " << size << " colour " << color;
            }
            long sum[3] = {0, 0, 0};
            int count = 0;
            for (int y = rowY; y <= bottom; ++y) {
                for (int x = left; x <= right; ++x) {
                    const std::uint32_t p = at(x, y);
                    // Black surroundings are skipped, or they would darken the average by an
                    // amount that depends on the ball's shape.
                    if (p != kBlack) {
                        sum[0] += p >> 16;
                        sum[1] += (p >> 8) & 0xFF;
                        sum[2] += p & 0xFF;
                        ++count;
                    }
                }
            }
            // For size 64 more than 2048 pixels must be coloured. Stopping here also keeps the
            // divisions below from dividing by zero.
            ASSERT_GT(count, size * size / 2) << "size " << size << " colour " << color;
            averages.push_back({sum[0] / count, sum[1] / count, sum[2] / count});
        }
        // Both given channels must exceed the other one by more than the margin. A colour with a
        // single main channel passes it twice, with the larger of the remaining two as the other.
        auto leads = [&](long a, long b, long other) {
            return a > other + margin && b > other + margin;
        };
        auto grey = [](const Average& a) {
            return std::abs(a.r - a.g) < 24 && std::abs(a.g - a.b) < 24;
        };
        // The index is the colour's column in the sheet. Greys 0 and 7 have no leading channel, so
        // they are told apart by brightness.
        const Average* a = averages.data();
        EXPECT_TRUE(grey(a[0]) && grey(a[7]) && a[7].r > a[0].r + 15)
            << "greys, size " << size << ": " << a[0].r << "," << a[0].g << "," << a[0].b << " and "
            << a[7].r << "," << a[7].g << "," << a[7].b;
        EXPECT_TRUE(leads(a[1].b, a[1].b, std::max(a[1].r, a[1].g))) << "blue, size " << size;
        EXPECT_TRUE(leads(a[2].g, a[2].g, std::max(a[2].r, a[2].b))) << "green, size " << size;
        EXPECT_TRUE(leads(a[3].g, a[3].b, a[3].r)) << "cyan, size " << size;
        EXPECT_TRUE(leads(a[4].r, a[4].r, std::max(a[4].g, a[4].b))) << "red, size " << size;
        EXPECT_TRUE(leads(a[5].r, a[5].b, a[5].g)) << "purple, size " << size;
        EXPECT_TRUE(leads(a[6].r, a[6].g, a[6].b)) << "yellow, size " << size;
    }
}

// Seen without colour (brightness only), the bubbles of one size must still differ from each
// other: the shape marks carry what the colours cannot for colour-blind players.
TEST_F(SpriteSheet, BubblesDifferInBrightnessPatternAlone) {
    // The weights add up to 1000, so white gives 255. Working in int lets the later subtractions
    // go below zero.
    auto luminance = [](std::uint32_t p) {
        return (299 * static_cast<int>(p >> 16) + 587 * static_cast<int>((p >> 8) & 0xFF) +
                114 * static_cast<int>(p & 0xFF)) /
               1000;
    };
    // The 4-pixel row is not part of this check.
    for (const auto& [rowY, size] : {std::pair{0, 64}, {64, 32}, {96, 16}, {112, 8}}) {
        // Each cell's brightness relative to its own mean, so that a lighter colour alone does
        // not count as a difference.
        std::vector<std::vector<int>> patterns;
        for (int color = 0; color < 8; ++color) {
            std::vector<int> pattern;
            long total = 0;
            for (int y = rowY; y < rowY + size; ++y) {
                // Leaves out the last column of each cell, which for the last 64-pixel cell lies
                // beyond the sheet. Patterns of one size thus have equal length, 64 * 63 = 4032 at
                // the largest, and an index means the same place in each.
                for (int x = color * size; x < color * size + size - 1; ++x) {
                    pattern.push_back(luminance(at(x, y)));
                    total += pattern.back();
                }
            }
            const int mean = static_cast<int>(total / static_cast<long>(pattern.size()));
            for (int& value : pattern) {
                value -= mean;
            }
            patterns.push_back(pattern);
        }
        // Takes each pair of colours once, 28 per size, and averages the absolute differences. The
        // division drops the fraction, so passing needs an average of at least 11 brightness
        // steps.
        for (int a = 0; a < 8; ++a) {
            for (int b = a + 1; b < 8; ++b) {
                long difference = 0;
                for (std::size_t i = 0; i < patterns[a].size(); ++i) {
                    difference += std::abs(patterns[a][i] - patterns[b][i]);
                }
                EXPECT_GT(difference / static_cast<long>(patterns[a].size()), 10)
                    << "size " << size << ": colours " << a << " and " << b;
            }
        }
    }
}

TEST_F(SpriteSheet, IsTheBitmapTheProgramCarries) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCE(129), RT_BITMAP);
    ASSERT_NE(found, nullptr);
    // A bitmap resource is stored without the 14-byte file header. The sizes must match before the
    // comparison below, which reads as many bytes from the resource as the file has left.
    ASSERT_EQ(SizeofResource(nullptr, found), file.size() - 14);
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, found)));
    EXPECT_TRUE(std::equal(file.begin() + 14, file.end(), data));
}

} // namespace
