/*
 * These tests drive Blt on offscreen and primary surfaces, covering fills, copies, stretching,
 * colour keys, clipping, tracing and the lock an open device context puts on a surface. A test
 * paints its starting pixels with fill, performs the blit under test and compares the result as
 * rows of characters, which picture makes by passing pixels through legend, or as raw values from
 * pixelsOf. Tests of the primary also change the simulated screen behind it, so there the order of
 * resize, clipper and blit matters.
 */
#include "tests/support/DirectDrawTesting.h"

using namespace ddraw_testing;

namespace {

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

// A value no test paints becomes '?', so a blended or corrupted pixel shows up as a mismatch in
// the picture instead of passing for a known colour.
char legend(std::uint32_t pixel) {
    switch (pixel) {
    case 0:
        return '.';
    case kRed:
        return 'r';
    case kBlue:
        return 'b';
    case 1:
        return '1';
    default:
        return '?';
    }
}

class SurfaceBlt : public DirectDrawTest {
  protected:
    // The right and bottom edges are exclusive: {1, 0, 3, 2} paints columns 1 and 2 of rows 0 and
    // 1. A failed assertion here returns from fill only, so it is recorded but the calling test
    // carries on.
    void fill(IDirectDrawSurface* surface, RECT area, DWORD color) {
        DDBLTFX fx = fillWith(color);
        ASSERT_EQ(surface->Blt(&area, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    }
};

TEST_F(SurfaceBlt, ColorFillNeedsTheDeviceEffectsRecord) {
    IDirectDrawSurface* surface = offscreen(4, 2);
    DDBLTFX fx = fillWith(kRed);
    // Any size but the structure's own must be refused, even though the fill colour is present.
    fx.dwSize = 32;
    EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_INVALIDPARAMS);
    EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr),
              DDERR_INVALIDPARAMS);
    fill(surface, {1, 0, 3, 2}, kRed);
    // The black outer columns also show that the refused whole-surface fill painted nothing before
    // it failed.
    EXPECT_EQ(picture(surface, legend), (std::vector<std::string>{".rr.", ".rr."}));
}

TEST_F(SurfaceBlt, RectanglesOutsideEitherSurfaceAreRefusedAndTouchNothing) {
    IDirectDrawSurface* target = offscreen(8, 8);
    IDirectDrawSurface* source = offscreen(4, 4);
    fill(source, {0, 0, 4, 4}, kRed);
    struct Case {
        RECT destination;
        RECT source;
    };
    // The cases break one rectangle at a time: past an edge, inverted, or with extreme
    // coordinates. In the last, the width is 0x7FFFFFFF minus the smallest 32-bit value,
    // 4294967295, which overflows a signed 32-bit subtraction, so a check based on width alone
    // could be fooled.
    const Case cases[] = {
        {{-1, 0, 4, 4}, {0, 0, 4, 4}},
        {{0, 0, 9, 4}, {0, 0, 4, 4}},
        {{0, 5, 4, 9}, {0, 0, 4, 4}},
        {{4, 0, 2, 4}, {0, 0, 4, 4}}, // inverted
        {{0, 0, 4, 4}, {0, 0, 5, 4}},
        {{0, 0, 4, 4}, {0, -1, 4, 4}},
        {{0, 0, 4, 4}, {3, 0, 1, 4}},
        {{0, 0, 4, 4}, {0, 0, 4, 0x7FFFFFFF}},
        {{-0x7FFFFFFF - 1, 0, 0x7FFFFFFF, 4}, {0, 0, 4, 4}},
    };
    for (const Case& c : cases) {
        RECT destination = c.destination;
        RECT from = c.source;
        EXPECT_EQ(target->Blt(&destination, source, &from, 0, nullptr), DDERR_INVALIDRECT)
            << destination.left << "," << destination.top << "," << destination.right << ","
            << destination.bottom << " from " << from.left << "," << from.top << "," << from.right
            << "," << from.bottom;
    }
    // The source is red throughout, so even a partly performed copy would leave a non-zero pixel.
    for (std::uint32_t pixel : pixelsOf(target)) {
        ASSERT_EQ(pixel, 0u);
    }
}

TEST_F(SurfaceBlt, StretchesByNearestSample) {
    IDirectDrawSurface* source = offscreen(2, 2);
    fill(source, {0, 0, 1, 1}, kRed);
    fill(source, {1, 1, 2, 2}, kBlue);
    IDirectDrawSurface* target = offscreen(6, 4);
    RECT wide = {0, 0, 6, 4};
    ASSERT_EQ(target->Blt(&wide, source, nullptr, 0, nullptr), DD_OK);
    // Columns scale by 3 and rows by 2, so target columns 0 to 2 read source column 0 and columns
    // 3 to 5 read column 1. The two black corners prove that the axes are sampled separately.
    EXPECT_EQ(picture(target, legend),
              (std::vector<std::string>{"rrr...", "rrr...", "...bbb", "...bbb"}));

    // Shrinking takes the source pixel under each destination pixel's centre: 6 -> 3 keeps
    // columns 1, 3 and 5.
    IDirectDrawSurface* stripes = offscreen(6, 1);
    // Columns 0, 2 and 4 stay black, so sampling at the left edge of each pair would give "..."
    // instead of "rb1".
    fill(stripes, {1, 0, 2, 1}, kRed);
    fill(stripes, {3, 0, 4, 1}, kBlue);
    fill(stripes, {5, 0, 6, 1}, 1);
    IDirectDrawSurface* small = offscreen(3, 1);
    ASSERT_EQ(small->Blt(nullptr, stripes, nullptr, 0, nullptr), DD_OK);
    EXPECT_EQ(picture(small, legend), (std::vector<std::string>{"rb1"}));
}

TEST_F(SurfaceBlt, SourceColorKeyLeavesOnlyBlackOut) {
    IDirectDrawSurface* sprite = offscreen(3, 1);
    fill(sprite, {1, 0, 2, 1}, 1); // darkest non-black
    fill(sprite, {2, 0, 3, 1}, kRed);
    IDirectDrawSurface* target = offscreen(3, 1);
    fill(target, {0, 0, 3, 1}, kBlue);

    // Asking for keying before the source has a key is an error, not a plain copy.
    EXPECT_EQ(target->Blt(nullptr, sprite, nullptr, DDBLT_KEYSRC, nullptr), DDERR_NOCOLORKEY);
    // Low and high bounds are both 0, so the key range holds black alone. The sprite's 1 must
    // therefore be copied, while its black pixel lets the target's blue show.
    DDCOLORKEY black = {0, 0};
    ASSERT_EQ(sprite->SetColorKey(DDCKEY_SRCBLT, &black), DD_OK);
    ASSERT_EQ(target->Blt(nullptr, sprite, nullptr, DDBLT_KEYSRC, nullptr), DD_OK);
    EXPECT_EQ(picture(target, legend), (std::vector<std::string>{"b1r"}));
}

TEST_F(SurfaceBlt, ClipperCutsThePrimaryToTheWindowsClientArea) {
    machine::screen().resize(8, 6);
    IDirectDrawSurface* screen = primary();
    IDirectDrawSurface* source = offscreen(8, 6);
    fill(source, {0, 0, 8, 6}, kRed);
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_EQ(directDraw->CreateClipper(0, &clipper, nullptr), DD_OK);
    // The handle is never used as a real window; it only has to come back unchanged through the
    // client area query.
    HWND window = reinterpret_cast<HWND>(0x1234);
    clipper->SetHWnd(0, window);
    screen->SetClipper(clipper);
    // The surface holds its own reference after SetClipper, so the clipper must stay alive for the
    // blits below.
    clipper->Release();

    // Static storage lets the lambda assign this without a capture.
    static HWND askedFor = nullptr;
    machine::setClientAreaQuery([](const void* w, std::int32_t ltrb[4]) {
        askedFor = static_cast<HWND>(const_cast<void*>(w));
        // Left 2, top 1, right 6, bottom 3: only columns 2 to 5 of rows 1 and 2 may turn red.
        const std::int32_t client[4] = {2, 1, 6, 3};
        std::copy(client, client + 4, ltrb);
        return true;
    });
    // Reaches beyond the screen on every side: with a clipper that is cut, not refused.
    RECT over = {-3, -2, 11, 8};
    ASSERT_EQ(screen->Blt(&over, source, nullptr, 0, nullptr), DD_OK);
    EXPECT_EQ(askedFor, window);
    EXPECT_EQ(picture(screen, legend),
              (std::vector<std::string>{"........", "..rrrr..", "..rrrr..", "........", "........",
                                        "........"}));

    // No answer for the window: only the screen's bounds clip.
    machine::setClientAreaQuery([](const void*, std::int32_t*) { return false; });
    ASSERT_EQ(screen->Blt(&over, source, nullptr, 0, nullptr), DD_OK);
    for (std::uint32_t pixel : pixelsOf(screen)) {
        ASSERT_EQ(pixel, kRed);
    }
}

// The surface is obtained before the resize and must then judge rectangles by the new screen size.
// The 320x320 source holds both rectangles, so a refusal can only come from the destination:
// bottom 320 exceeds the new height of 240.
TEST_F(SurfaceBlt, PrimaryFollowsTheScreenWhenItIsResized) {
    IDirectDrawSurface* screen = primary();
    IDirectDrawSurface* source = offscreen(320, 320);
    RECT portraitOnly = {0, 0, 240, 320};
    machine::screen().resize(320, 240);
    EXPECT_EQ(screen->Blt(&portraitOnly, source, &portraitOnly, 0, nullptr), DDERR_INVALIDRECT);
    RECT landscape = {0, 0, 320, 240};
    EXPECT_EQ(screen->Blt(&landscape, source, &landscape, 0, nullptr), DD_OK);
    machine::screen().resize(0, 0);
    // With an empty screen only failure is required, not a particular code.
    EXPECT_TRUE(FAILED(screen->Blt(nullptr, source, nullptr, 0, nullptr)));
}

TEST_F(SurfaceBlt, OverlappingCopyWithinOneSurfaceReadsTheOriginalPixels) {
    IDirectDrawSurface* surface = offscreen(4, 1);
    fill(surface, {0, 0, 1, 1}, kRed);
    fill(surface, {1, 0, 2, 1}, kBlue);
    RECT from = {0, 0, 3, 1};
    RECT to = {1, 0, 4, 1};
    ASSERT_EQ(surface->Blt(&to, surface, &from, 0, nullptr), DD_OK);
    // The source span is "rb.", moved one column right. Copying in place from left to right would
    // reread pixels already written and smear red into "rrrr".
    EXPECT_EQ(picture(surface, legend), (std::vector<std::string>{"rrb."}));
}

TEST_F(SurfaceBlt, EveryBltIsTraced) {
    IDirectDrawSurface* target = offscreen(4, 4);
    IDirectDrawSurface* source = offscreen(4, 4);
    // Capture starts after both surfaces exist, so the count below covers the two blits alone.
    testing_support::TraceCapture trace(testing_support::TraceCapture::Times::kKept);
    const std::vector<std::string>& lines = trace.lines();
    DDBLTFX fx = fillWith(0);
    target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    RECT to = {0, 1, 2, 3};
    RECT from = {-5, 0, 1, 1}; // refused, but still traced
    target->Blt(&to, source, &from, DDBLT_KEYSRC, nullptr);
    ASSERT_EQ(lines.size(), 2u);
    // 1024 is DDBLT_COLORFILL and 32768, in the second line, is DDBLT_KEYSRC. Absent arguments are
    // traced as null, and the second line's source value is left unchecked.
    EXPECT_NE(lines[0].find(R"(,"dst":null,"source":null,"src":null,"flags":1024})"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find(R"(,"dst":[0,1,2,3],"source":)"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(R"(,"src":[-5,0,1,1],"flags":32768})"), std::string::npos) << lines[1];
}

TEST_F(SurfaceBlt, BusySurfacesRefuseBlitsUntilReleased) {
    IDirectDrawSurface* surface = offscreen(2, 2);
    HDC dc = nullptr;
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
    HDC second = nullptr;
    EXPECT_EQ(surface->GetDC(&second), DDERR_DCALREADYCREATED);
    DDBLTFX fx = fillWith(kRed);
    EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_SURFACEBUSY);
    // Refusing a foreign handle must leave the real context open, or the release on the next line
    // would fail.
    EXPECT_EQ(surface->ReleaseDC(reinterpret_cast<HDC>(0x999)), DDERR_INVALIDPARAMS);
    EXPECT_EQ(surface->ReleaseDC(dc), DD_OK);
    EXPECT_EQ(surface->ReleaseDC(dc), DDERR_NODC);
    // The same fill that was refused now succeeds, which ties the busy result to the open context.
    EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
}

} // namespace
