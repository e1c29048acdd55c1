/*
 * Exercises loading, selecting, copying and deleting bitmaps through the GDI calls, and the DIB
 * decoder on its own. Bitmap bytes are built in memory and installed as a module's resources;
 * LoadImageW makes a bitmap of them, a memory DC holds it, and BitBlt copies it to a surface DC
 * whose pixels belong to the test. The fixture clears injected faults before and after each test,
 * so that none carries over. The decoder test needs no fixture: it patches single header bytes of
 * a built DIB and hands them straight to decodeDib.
 */
#include "coredll/gdi/Dib.h"
#include "coredll/gdi/SurfaceDC.h"
#include "coredll/resources/ModuleResources.h"
#include "machine/Faults.h"
#include "tests/support/ResourceImage.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <climits>

namespace {

// An uncompressed 24-bit DIB as a bitmap resource holds it; pixels given top row first.
std::vector<std::uint8_t> dib24(int width, const std::vector<std::uint32_t>& topDown) {
    // The pixel count must be a multiple of the width: six pixels at width 3 make two rows.
    const int height = static_cast<int>(topDown.size()) / width;
    restest::Bytes out;
    out.dword(40)
        .dword(static_cast<std::uint32_t>(width))
        .dword(static_cast<std::uint32_t>(height));
    out.word(1).word(24);
    // These zeros complete the 40-byte header. They cover the compression field at offset 16 and
    // the colour count at offset 32, which the decoder test patches.
    for (int i = 0; i < 6; ++i) {
        out.dword(0);
    }
    // A positive height means that the bottom row is stored first.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = topDown[static_cast<std::size_t>(y) * width + x];
            // Blue, green, red: 0xFF0000 is stored as 00 00 FF.
            out.data.insert(out.data.end(),
                            {static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 8),
                             static_cast<std::uint8_t>(p >> 16)});
        }
        // Each row fills whole 4-byte units, so three pixels take 9 bytes and 3 of padding.
        out.align4();
    }
    return out.data;
}

// A 4 x 3 target whose pixels the test owns, reached through a surface DC like a DirectDraw
// surface's.
struct Target {
    // The fill colour occurs in no test bitmap, so a pixel that still has it was not written.
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(12, 0xEEEEEE);
    int width = 4;
    int height = 3;

    // Gets back the pointer given to createSurfaceDC and reports the buffer as it is at that
    // moment. The Target must therefore outlive its DC.
    static coredll::PixelBuffer query(void* owner) {
        auto* self = static_cast<Target*>(owner);
        return {self->pixels.data(), self->width, self->height, self->width};
    }
};

class Gdi : public ::testing::Test {
  protected:
    void SetUp() override {
        machine::clearFaults();
        // 3 x 2: top row red, green, blue; bottom row white, black, grey.
        image.add(2, 129, dib24(3, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080}));
        image.add(2, 130, {1, 2, 3}); // not a bitmap GDI can read
        image.install();
    }
    void TearDown() override { machine::clearFaults(); }

    // A width and height of 0 ask for the resource's own size. The caller deletes the bitmap,
    // after the DC that holds it.
    static HBITMAP loadBitmap(int id) {
        return static_cast<HBITMAP>(
            LoadImageW(nullptr, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    }

    restest::ResourceImage image;
};

TEST_F(Gdi, CopiesABitmapResourceIntoASurfaceDCClippedToBoth) {
    HBITMAP bitmap = loadBitmap(129);
    ASSERT_NE(bitmap, nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    ASSERT_NE(SelectObject(memory, bitmap), nullptr) << "returns the DC's own first bitmap";
    Target target;
    HDC surface = coredll::createSurfaceDC(Target::query, &target);

    // Asks for more than the bitmap holds and starts left of the target: only the overlap is
    // copied, the rest of the target keeps its pixels.
    ASSERT_TRUE(BitBlt(surface, -1, 1, 5, 5, memory, 0, 0, SRCCOPY));
    // Bitmap column 0 falls on target column -1, so red and white are lost; green and blue land in
    // columns 0 and 1 of row 1. Column 2 would need a fourth bitmap column, and there are only
    // three.
    const std::vector<std::uint32_t> expected = {
        0xEEEEEE, 0xEEEEEE, 0xEEEEEE, 0xEEEEEE, //
        0x00FF00, 0x0000FF, 0xEEEEEE, 0xEEEEEE, //
        0x000000, 0x808080, 0xEEEEEE, 0xEEEEEE, //
    };
    EXPECT_EQ(target.pixels, expected);

    // The owner's buffer may shrink under the DC: the next copy sees the new size.
    target.width = 1;
    // Only the reported size shrinks; the vector keeps its 12 pixels, so a write past the new
    // bounds would show up in pixels[1].
    target.height = 1;
    ASSERT_TRUE(BitBlt(surface, 0, 0, 3, 2, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(target.pixels[0], 0xFF0000u);
    EXPECT_EQ(target.pixels[1], 0xEEEEEEu) << "nothing beyond the new size";

    EXPECT_FALSE(BitBlt(surface, 0, 0, 1, 1, memory, 0, 0, 0x00EE0086)) << "only SRCCOPY";
    EXPECT_EQ(SelectObject(surface, bitmap), nullptr) << "a surface DC holds no bitmap";
    // The order matters: a selected bitmap cannot be deleted, deleting its DC frees it, and a
    // second delete then fails.
    EXPECT_FALSE(DeleteObject(bitmap)) << "still selected";
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(BitBlt(surface, 0, 0, 1, 1, memory, 0, 0, SRCCOPY)) << "deleted DC";
    EXPECT_FALSE(DeleteDC(surface)) << "surface DCs end through their owner";
    EXPECT_TRUE(coredll::releaseSurfaceDC(surface));
    EXPECT_FALSE(coredll::releaseSurfaceDC(surface));
}

TEST_F(Gdi, ABitmapResourceDrawnOnKeepsWhatWasDrawn) {
    HBITMAP sheet = loadBitmap(129);
    HBITMAP other = loadBitmap(129);
    HDC sheetDC = CreateCompatibleDC(nullptr);
    HDC otherDC = CreateCompatibleDC(nullptr);
    ASSERT_NE(SelectObject(sheetDC, sheet), nullptr);
    ASSERT_NE(SelectObject(otherDC, other), nullptr);
    // The other copy's bottom right pixel onto the sheet's top left, then the sheet onto a target.
    ASSERT_TRUE(BitBlt(sheetDC, 0, 0, 1, 1, otherDC, 2, 1, SRCCOPY));
    Target target;
    HDC surface = coredll::createSurfaceDC(Target::query, &target);
    ASSERT_TRUE(BitBlt(surface, 1, 1, 3, 2, sheetDC, 0, 0, SRCCOPY));
    // The grey from the other bitmap replaces red at the sheet's top left, which lands at column
    // 1, row 1. The 3 x 2 sheet then exactly reaches the target's right and bottom edges.
    const std::vector<std::uint32_t> expected = {
        0xEEEEEE, 0xEEEEEE, 0xEEEEEE, 0xEEEEEE, //
        0xEEEEEE, 0x808080, 0x00FF00, 0x0000FF, //
        0xEEEEEE, 0xFFFFFF, 0x000000, 0x808080, //
    };
    EXPECT_EQ(target.pixels, expected);
    EXPECT_TRUE(coredll::releaseSurfaceDC(surface));
    EXPECT_TRUE(DeleteDC(sheetDC));
    EXPECT_TRUE(DeleteDC(otherDC));
    EXPECT_TRUE(DeleteObject(sheet));
    EXPECT_TRUE(DeleteObject(other));
}

TEST_F(Gdi, LoadImageFailsCleanly) {
    EXPECT_EQ(loadBitmap(999), nullptr) << "missing";
    EXPECT_EQ(loadBitmap(130), nullptr) << "unreadable";
    EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCE(129), 1, 0, 0, 0), nullptr) << "not a bitmap";
    EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCE(129), IMAGE_BITMAP, 6, 4, 0), nullptr)
        << "scaling on load";
    // Resource 129 loads in the other tests, so here the null can only come from the injected
    // fault.
    machine::failCall(machine::FaultableCall::LoadImageW);
    EXPECT_EQ(loadBitmap(129), nullptr);
}

TEST(Dib, DecodesTopDownAndPalettedAndRejectsWhatItCannotRead) {
    // dib24 stores the last row first, so 0x445566 precedes 0x112233 in the bytes. Once the height
    // is negative, the first stored row is the top one.
    std::vector<std::uint8_t> topDown = dib24(1, {0x112233, 0x445566});
    topDown[8] = 0xFE; // height -2
    topDown[9] = topDown[10] = topDown[11] = 0xFF;
    auto decoded = coredll::decodeDib(topDown.data(), topDown.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels, (std::vector<std::uint32_t>{0x445566, 0x112233}))
        << "stored rows are read top first";

    std::vector<std::uint8_t> paletted = dib24(1, {0});
    // Keeps only the header; the palette and the row of indices are appended below.
    paletted.resize(40);
    paletted[14] = 8;                                                   // 8 bits per pixel
    paletted[32] = 2;                                                   // two colours
    paletted.insert(paletted.end(), {0, 0, 0, 0, 0x30, 0x20, 0x10, 0}); // black, 0x102030
    paletted.insert(paletted.end(), {1, 0, 0, 0});                      // one row: index 1
    decoded = coredll::decodeDib(paletted.data(), paletted.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels, std::vector<std::uint32_t>{0x102030});

    struct Bad {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
    };
    // Each case spoils one field of a readable 2 x 2 image. The huge width makes the row size pass
    // 32 bits, and the lowest height has no positive counterpart in 32 bits, so it cannot simply
    // be negated.
    const Bad cases[] = {
        {"header size", 0, 12},
        {"zero width", 4, 0},
        {"huge width", 4, 1u << 30},
        {"lowest height", 8, 0x80000000u},
        {"16 bits per pixel", 14, 16},
        {"compressed", 16, 1},
        {"more than 256 colours", 32, 257},
    };
    for (const Bad& c : cases) {
        std::vector<std::uint8_t> bytes = dib24(2, {1, 2, 3, 4});
        // The colour count is tested at 8 bits per pixel, where a palette applies and holds at
        // most 256 entries.
        bytes[14] = c.offset == 32 ? 8 : bytes[14];
        // The bit depth is a two-byte field; four bytes there would run into the compression field
        // at offset 16.
        for (int i = 0; i < (c.offset == 14 ? 2 : 4); ++i) {
            bytes[c.offset + i] = static_cast<std::uint8_t>(c.value >> (8 * i));
        }
        EXPECT_FALSE(coredll::decodeDib(bytes.data(), bytes.size())) << c.what;
    }
    const std::vector<std::uint8_t> whole = dib24(2, {1, 2, 3, 4});
    // The last byte is only padding, since each row has 6 bytes of pixels and 2 of padding, yet
    // the decoder must insist on whole rows: 55 bytes instead of 56 is refused.
    std::vector<std::uint8_t> cut(whole.begin(), whole.end() - 1);
    EXPECT_FALSE(coredll::decodeDib(cut.data(), cut.size())) << "rows cut short";
}

} // namespace
