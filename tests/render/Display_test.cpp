/*
 * Drives the display through its life cycle on a simulated screen: CreateDirectDraw, then
 * CreateSurfaces, drawing into backBuffer, PresentFrame, and ReleaseDisplay. The code under test
 * shares globals with these tests: clientRect and screenRect are the input that sizes and places
 * the picture, and the surface pointers are the result. Results are read from surface
 * descriptions, from the trace of blits and from the screen's pixels, while injected faults
 * exercise the failure paths.
 */
#include "render/Display.h"

#include "app/ShellState.h"
#include "tests/support/DirectDrawTesting.h"

using namespace ddraw_testing;

namespace {

class Display : public ::testing::Test {
  protected:
    void SetUp() override {
        machine::clearFaults();
        machine::screen().resize(240, 320);
        // Must come before CreateSurfaces, which sizes the back buffer from the client. Here the
        // client covers screen rows 26 to 293.
        setClient(240, 268, 0, 26);
    }
    void TearDown() override {
        // Also runs after tests that stopped halfway through creation, so it relies on
        // ReleaseDisplay accepting null pointers.
        ReleaseDisplay();
        machine::clearFaults();
    }
    // Both rectangles have the same size, but clientRect starts at the origin and screenRect at
    // the client's place on the screen: (240, 268, 0, 26) gives {0, 26, 240, 294}.
    static void setClient(LONG width, LONG height, LONG screenX, LONG screenY) {
        clientRect = {0, 0, width, height};
        screenRect = {screenX, screenY, screenX + width, screenY + height};
    }
    static DWORD sideOf(IDirectDrawSurface* surface, bool wantWidth) {
        DDSURFACEDESC desc = {};
        // DirectDraw expects the caller to fill in the structure size before it asks for a
        // description.
        desc.dwSize = DDSURFACEDESC_DEVICE_SIZE;
        surface->GetSurfaceDesc(&desc);
        return wantWidth ? desc.dwWidth : desc.dwHeight;
    }
};

TEST_F(Display, BackBufferSideIsTheLargerClientDimension) {
    struct Case {
        LONG width;
        LONG height;
        DWORD side;
    };
    // The back buffer is square, so both sides follow the larger dimension: 320 x 188 gives 320 x
    // 320. The sprite surface stays 512 x 300 whatever the client.
    for (const Case& c : {Case{240, 268, 268}, Case{320, 188, 320}, Case{480, 480, 480}}) {
        setClient(c.width, c.height, 0, 26);
        ASSERT_TRUE(CreateDirectDraw(nullptr));
        ASSERT_TRUE(CreateSurfaces(nullptr));
        EXPECT_EQ(sideOf(backBuffer, true), c.side);
        EXPECT_EQ(sideOf(backBuffer, false), c.side);
        EXPECT_EQ(sideOf(spriteSurface, true), 512u);
        EXPECT_EQ(sideOf(spriteSurface, false), 300u);
        ReleaseDisplay();
    }
}

TEST_F(Display, FailingBackBufferMakesNoSpriteSurface) {
    ASSERT_TRUE(CreateDirectDraw(nullptr));
    // The first CreateSurface call makes the primary surface and the second the back buffer, so
    // creation stops between the two.
    machine::failCall(machine::FaultableCall::CreateSurface, 2);
    EXPECT_FALSE(CreateSurfaces(nullptr));
    EXPECT_NE(primarySurface, nullptr);
    EXPECT_EQ(backBuffer, nullptr);
    EXPECT_EQ(spriteSurface, nullptr);
    PresentFrame(); // needs the back buffer: does nothing
}

TEST_F(Display, FailingDirectDrawStepsReportFalse) {
    machine::failCall(machine::FaultableCall::DirectDrawCreate);
    EXPECT_FALSE(CreateDirectDraw(nullptr));
    EXPECT_EQ(directDraw, nullptr);
    // Drops the first fault so that the next attempt gets as far as SetCooperativeLevel.
    machine::clearFaults();
    machine::failCall(machine::FaultableCall::SetCooperativeLevel);
    EXPECT_FALSE(CreateDirectDraw(nullptr));
    EXPECT_NE(directDraw, nullptr) << "kept for ReleaseDisplay";
}

TEST_F(Display, ReleaseDisplayReleasesWhatExistsAndTwiceIsHarmless) {
    ASSERT_TRUE(CreateDirectDraw(nullptr));
    ReleaseDisplay();
    EXPECT_EQ(directDraw, nullptr);

    ASSERT_TRUE(CreateDirectDraw(nullptr));
    ASSERT_TRUE(CreateSurfaces(nullptr));
    ReleaseDisplay();
    ReleaseDisplay();
    for (const void* pointer :
         {static_cast<const void*>(directDraw), static_cast<const void*>(primarySurface),
          static_cast<const void*>(clipper), static_cast<const void*>(backBuffer),
          static_cast<const void*>(spriteSurface)}) {
        EXPECT_EQ(pointer, nullptr);
    }
    // With the pointers null, both calls must return without using a surface.
    RestorePrimary();
    PresentFrame();
}

TEST_F(Display, PresentCopiesTheClientSizedBlockOntoTheClientArea) {
    ASSERT_TRUE(CreateDirectDraw(nullptr));
    ASSERT_TRUE(CreateSurfaces(nullptr));
    testing_support::TraceCapture trace(testing_support::TraceCapture::Times::kKept);
    const std::vector<std::string>& lines = trace.lines();
    DDBLTFX fx = fillWith(0x00FF00);
    backBuffer->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    PresentFrame();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find(R"("dst":[0,26,240,294],)"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(R"("src":[0,0,240,268],"flags":0})"), std::string::npos) << lines[1];
    const machine::ScreenPixels& screen = machine::screen().pixels;
    // Probes the rows just outside the client, 25 and 294, and its first and last pixels. The
    // index is y * 240 + x.
    EXPECT_EQ(screen[25 * 240], 0u);
    EXPECT_EQ(screen[26 * 240], 0x00FF00u);
    EXPECT_EQ(screen[293 * 240 + 239], 0x00FF00u);
    EXPECT_EQ(screen[294 * 240], 0u);
}

TEST_F(Display, ClientThatOutgrewTheBackBufferShowsTheCoveredPart) {
    ASSERT_TRUE(CreateDirectDraw(nullptr));
    ASSERT_TRUE(CreateSurfaces(nullptr)); // 268 x 268 for the portrait client
    machine::screen().resize(320, 240);
    setClient(320, 188, 0, 26);
    testing_support::TraceCapture trace(testing_support::TraceCapture::Times::kKept);
    const std::vector<std::string>& lines = trace.lines();
    PresentFrame();
    ASSERT_EQ(lines.size(), 1u);
    // The buffer is still 268 wide, so the copy is cut from 320 to 268 columns. The height of 188
    // fits and ends at 26 + 188 = 214.
    EXPECT_NE(lines[0].find(R"("dst":[0,26,268,214],)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(R"("src":[0,0,268,188],)"), std::string::npos) << lines[0];
}

} // namespace
