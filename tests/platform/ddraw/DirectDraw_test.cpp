/*
 * Checks how DirectDraw objects, surfaces and clippers are made, refused and released. Most tests
 * use the fixture's directDraw object and let its surface list do the releasing; where a test
 * calls CreateSurface itself, it also releases what it gets. Failing calls are checked for their
 * result and for leaving no object in the out pointer. Reference counts are read from what AddRef
 * and Release return.
 */
#include "tests/support/DirectDrawTesting.h"

using namespace ddraw_testing;

namespace {

class DirectDrawCreation : public DirectDrawTest {};

TEST_F(DirectDrawCreation, PrimarySurfaceIsTheScreenAndIsTraced) {
    testing_support::TraceCapture trace(testing_support::TraceCapture::Times::kKept);
    // Bound before any surface is made and read afterwards, so it has to follow the capture as
    // lines arrive. Exactly two are expected, so the resize must not add one.
    const std::vector<std::string>& lines = trace.lines();
    machine::screen().resize(320, 240);
    IDirectDrawSurface* screen = primary();
    IDirectDrawSurface* other = offscreen(17, 5);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(other, nullptr);

    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(R"("call":"CreateSurface","id":)"), std::string::npos);
    EXPECT_NE(lines[0].find(R"("width":320,"height":240,"primary":true})"), std::string::npos);
    EXPECT_NE(lines[1].find(R"("width":17,"height":5,"primary":false})"), std::string::npos);

    // Writing the primary surface writes the screen.
    DDBLTFX fx = fillWith(0x123456);
    // Right and bottom are exclusive, so this covers the single pixel (10, 20), at index 20 * 320
    // + 10 = 6410 of the screen.
    RECT spot = {10, 20, 11, 21};
    ASSERT_EQ(screen->Blt(&spot, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    EXPECT_EQ(machine::screen().pixels[20 * 320 + 10], 0x123456u);
}

TEST_F(DirectDrawCreation, NewSurfacesAreBlack) {
    for (std::uint32_t pixel : pixelsOf(offscreen(9, 7))) {
        ASSERT_EQ(pixel, 0u);
    }
}

TEST_F(DirectDrawCreation, RejectsBadDescriptions) {
    struct Case {
        const char* what;
        DDSURFACEDESC desc;
        HRESULT expected;
    };
    DDSURFACEDESC hostSize = offscreenDesc(8, 8);
    // The size must be a wrong one on every host. Where the host's record is itself 108 bytes,
    // sizeof would not serve as a bad value, so zero is used.
    hostSize.dwSize = sizeof(DDSURFACEDESC) == 108 ? 0 : sizeof(DDSURFACEDESC);
    DDSURFACEDESC noHeight = offscreenDesc(8, 8);
    // dwHeight still holds 8 here; the missing flag alone must make the description incomplete.
    noHeight.dwFlags = DDSD_WIDTH;
    DDSURFACEDESC sizedPrimary = primaryDesc();
    sizedPrimary.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
    sizedPrimary.dwWidth = sizedPrimary.dwHeight = 8;
    // The two size limits give different errors. A side of 100000 is invalid by itself, while
    // 16384 passes as a side and fails on the total: 16384 * 16384 is 268435456 pixels, or 1 GiB
    // at four bytes each.
    const Case cases[] = {
        {"host record size", hostSize, DDERR_INVALIDPARAMS},
        {"size missing", noHeight, DDERR_INVALIDPARAMS},
        {"zero width", offscreenDesc(0, 8), DDERR_INVALIDPARAMS},
        {"side beyond any screen", offscreenDesc(100000, 1), DDERR_INVALIDPARAMS},
        {"more pixels than memory allows", offscreenDesc(16384, 16384), DDERR_OUTOFMEMORY},
        {"primary with a size", sizedPrimary, DDERR_INVALIDPARAMS},
    };
    for (const Case& c : cases) {
        DDSURFACEDESC desc = c.desc;
        // Starts as a non-null pointer that is never followed, so the null check below proves that
        // the failing call cleared it.
        IDirectDrawSurface* surface = reinterpret_cast<IDirectDrawSurface*>(&desc);
        EXPECT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), c.expected) << c.what;
        EXPECT_EQ(surface, nullptr) << c.what;
    }
}

TEST_F(DirectDrawCreation, OnePrimarySurfaceAtATimeAndOnlyAfterTheCooperativeLevel) {
    IDirectDrawSurface* first = primary();
    DDSURFACEDESC desc = primaryDesc();
    IDirectDrawSurface* second = nullptr;
    EXPECT_EQ(directDraw->CreateSurface(&desc, &second, nullptr),
              DDERR_PRIMARYSURFACEALREADYEXISTS);
    first->Release();
    // The surface was released by hand, so it must leave the list or TearDown would release it a
    // second time.
    surfaces.clear();
    EXPECT_EQ(directDraw->CreateSurface(&desc, &second, nullptr), DD_OK);
    // Not in the fixture's list, so it is released here. With no primary left, the refusal below
    // can only come from the missing cooperative level.
    second->Release();

    IDirectDraw* fresh = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &fresh, nullptr), DD_OK);
    EXPECT_EQ(fresh->CreateSurface(&desc, &second, nullptr), DDERR_NOCOOPERATIVELEVELSET);
    fresh->Release();
}

TEST_F(DirectDrawCreation, InjectedFaultsFailEachCreationCall) {
    machine::failCall(machine::FaultableCall::DirectDrawCreate);
    // Any non-null value will do: it shows that the failed call writes null instead of leaving the
    // pointer alone.
    IDirectDraw* failed = reinterpret_cast<IDirectDraw*>(this);
    EXPECT_TRUE(FAILED(DirectDrawCreate(nullptr, &failed, nullptr)));
    EXPECT_EQ(failed, nullptr);

    machine::failCall(machine::FaultableCall::SetCooperativeLevel);
    EXPECT_TRUE(FAILED(directDraw->SetCooperativeLevel(nullptr, 0)));

    // The count of 1 limits the fault to one call, so the same creation through offscreen() must
    // succeed straight after.
    machine::failCall(machine::FaultableCall::CreateSurface, 1);
    DDSURFACEDESC desc = offscreenDesc(4, 4);
    IDirectDrawSurface* surface = nullptr;
    EXPECT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DDERR_OUTOFMEMORY);
    EXPECT_EQ(surface, nullptr);
    EXPECT_NE(offscreen(4, 4), nullptr) << "only the first call was to fail";

    machine::failCall(machine::FaultableCall::CreateClipper);
    IDirectDrawClipper* clipper = nullptr;
    EXPECT_TRUE(FAILED(directDraw->CreateClipper(0, &clipper, nullptr)));
    EXPECT_EQ(clipper, nullptr);

    machine::failCall(machine::FaultableCall::GetDC);
    HDC dc = nullptr;
    EXPECT_TRUE(FAILED(offscreen(4, 4)->GetDC(&dc)));
    EXPECT_EQ(dc, nullptr);
}

TEST_F(DirectDrawCreation, SurfacesKeepTheirDirectDrawAndClipperAlive) {
    IDirectDraw* own = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &own, nullptr), DD_OK);
    own->SetCooperativeLevel(nullptr, 0);
    DDSURFACEDESC desc = primaryDesc();
    // Made from the test's own object and kept out of surfaces, because the counts below need
    // every reference to be accounted for here.
    IDirectDrawSurface* surface = nullptr;
    ASSERT_EQ(own->CreateSurface(&desc, &surface, nullptr), DD_OK);
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_EQ(own->CreateClipper(0, &clipper, nullptr), DD_OK);
    surface->SetClipper(clipper);

    // Creation gave the clipper one reference and SetClipper added another, so dropping the first
    // leaves 1. The DirectDraw object likewise goes from 2 to 1; the clipper, though still alive,
    // adds nothing to its count.
    EXPECT_EQ(clipper->Release(), 0u + 1) << "the surface holds the clipper";
    EXPECT_EQ(own->Release(), 0u + 1) << "the surface holds the DirectDraw object";
    DDBLTFX fx = fillWith(7);
    // Both of the test's own references are gone by now, so this fill works only through what the
    // surface holds.
    EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    EXPECT_EQ(surface->AddRef(), 2u);
    EXPECT_EQ(surface->Release(), 1u);
    EXPECT_EQ(surface->Release(), 0u);
}

} // namespace
