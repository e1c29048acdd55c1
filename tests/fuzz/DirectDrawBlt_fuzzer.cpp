// DirectDraw blits with whatever rectangles, flags, effects records, colour keys, clipper client
// areas and screen sizes the input holds: every call must return, and touch no memory outside the
// surfaces (the sanitizers watch), whatever it is asked.
#include "machine/Screen.h"

#include <ddraw.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

namespace {

// The window's client area as left, top, right, bottom. Case 3 of the step loop writes it and
// answerClientArea reads it back, so the window can seem to move between blits.
std::int32_t clientArea[4];

bool answerClientArea(const void*, std::int32_t ltrb[4]) {
    for (int i = 0; i < 4; ++i) {
        ltrb[i] = clientArea[i];
    }
    return clientArea[0] != 7; // sometimes the window manager knows no such window
}

// Mostly small values near the surfaces, sometimes anything at all.
LONG coordinate(FuzzedDataProvider& input) {
    return input.ConsumeBool() ? input.ConsumeIntegralInRange<LONG>(-80, 80)
                               : input.ConsumeIntegral<LONG>();
}

RECT rectangle(FuzzedDataProvider& input) {
    // Braces evaluate left to right, so the input bytes map to sides in a fixed order. Nothing
    // sorts the sides: left may exceed right, which yields inverted and empty rectangles.
    return {coordinate(input), coordinate(input), coordinate(input), coordinate(input)};
}

IDirectDrawSurface* offscreen(IDirectDraw* directDraw, FuzzedDataProvider& input) {
    DDSURFACEDESC desc = {};
    desc.dwSize = DDSURFACEDESC_DEVICE_SIZE;
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    // Sizes start at 0 and reach 70, past the screen's limit of 64. If CreateSurface delivers
    // nothing, the pointer stays null and is returned as such.
    desc.dwWidth = input.ConsumeIntegralInRange<DWORD>(0, 70);
    desc.dwHeight = input.ConsumeIntegralInRange<DWORD>(0, 70);
    IDirectDrawSurface* surface = nullptr;
    directDraw->CreateSurface(&desc, &surface, nullptr);
    return surface;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    machine::screen().resize(input.ConsumeIntegralInRange(0, 64),
                             input.ConsumeIntegralInRange(0, 64));
    machine::setClientAreaQuery(answerClientArea);
    IDirectDraw* directDraw = nullptr;
    DirectDrawCreate(nullptr, &directDraw, nullptr);
    directDraw->SetCooperativeLevel(nullptr, 0);

    std::vector<IDirectDrawSurface*> surfaces;
    DDSURFACEDESC primaryDesc = {};
    primaryDesc.dwSize = DDSURFACEDESC_DEVICE_SIZE;
    primaryDesc.dwFlags = DDSD_CAPS;
    primaryDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface* primary = nullptr;
    directDraw->CreateSurface(&primaryDesc, &primary, nullptr);
    // Index 0 is the primary surface, 1 and 2 the offscreen ones; the 0 to 2 ranges in the loop
    // below depend on these three entries, null ones included.
    surfaces.push_back(primary);
    surfaces.push_back(offscreen(directDraw, input));
    surfaces.push_back(offscreen(directDraw, input));
    IDirectDrawClipper* clipper = nullptr;
    directDraw->CreateClipper(0, &clipper, nullptr);
    clipper->SetHWnd(0, reinterpret_cast<HWND>(1));

    // Both limits are needed: 64 keeps one input quick, and once the bytes run out the provider
    // would only repeat fixed values.
    for (int step = 0; step < 64 && input.remaining_bytes() > 0; ++step) {
        IDirectDrawSurface* target = surfaces[input.ConsumeIntegralInRange(0, 2)];
        IDirectDrawSurface* source = surfaces[input.ConsumeIntegralInRange(0, 2)];
        // A null target cannot be called, whereas a null source goes on to Blt as one more odd
        // argument. Source and target may also be the same surface.
        if (target == nullptr) {
            continue;
        }
        switch (input.ConsumeIntegralInRange(0, 5)) {
        case 0: {
            RECT destination = rectangle(input);
            RECT from = rectangle(input);
            DDBLTFX fx = {};
            fx.dwSize = input.ConsumeBool() ? DDBLTFX_DEVICE_SIZE : input.ConsumeIntegral<DWORD>();
            fx.dwFillColor = input.ConsumeIntegral<DWORD>();
            const DWORD flags = input.ConsumeBool()
                                    ? input.ConsumeIntegral<DWORD>()
                                    : (input.ConsumeBool() ? DDBLT_KEYSRC : 0) |
                                          (input.ConsumeBool() ? DDBLT_COLORFILL : 0);
            // Pointers are chosen apart from the flags, so a colour fill can arrive without
            // effects and a keyed blit without a source.
            target->Blt(input.ConsumeBool() ? &destination : nullptr,
                        input.ConsumeBool() ? source : nullptr,
                        input.ConsumeBool() ? &from : nullptr, flags,
                        input.ConsumeBool() ? &fx : nullptr);
            break;
        }
        case 1: {
            DDCOLORKEY key = {input.ConsumeIntegral<DWORD>(), input.ConsumeIntegral<DWORD>()};
            target->SetColorKey(input.ConsumeBool() ? DDCKEY_SRCBLT
                                                    : input.ConsumeIntegral<DWORD>(),
                                input.ConsumeBool() ? &key : nullptr);
            break;
        }
        case 2:
            target->SetClipper(input.ConsumeBool() ? clipper : nullptr);
            break;
        case 3:
            for (std::int32_t& side : clientArea) {
                side = coordinate(input);
            }
            break;
        case 4:
            // The surfaces already exist, so later blits can meet a screen whose size differs from
            // the one they were created under.
            machine::screen().resize(input.ConsumeIntegralInRange(0, 64),
                                     input.ConsumeIntegralInRange(0, 64));
            break;
        default: {
            HDC dc = nullptr;
            // Some successful GetDC calls are deliberately not paired with ReleaseDC, so later
            // steps and the final Release meet a surface whose DC is still out.
            if (target->GetDC(&dc) == DD_OK && input.ConsumeBool()) {
                target->ReleaseDC(dc);
            }
            break;
        }
        }
    }

    // This drops only the reference made here; a surface may still have the clipper attached.
    clipper->Release();
    for (IDirectDrawSurface* surface : surfaces) {
        if (surface != nullptr) {
            surface->Release();
        }
    }
    directDraw->Release();
    machine::setClientAreaQuery(nullptr);
    return 0;
}
