// One frame's sprite blits (background, bubbles, aim marks: the draw list the scene fills for the
// shipped level) through the software DirectDraw's colour-keyed stretching Blt, against SDL2's
// software SDL_BlitScaled with a colour key on the same sprite pixels and rectangles.
#include "app/ShellState.h"
#include "bench/FrameRig.h"
#include "bench/RatioReport.h"
#include "render/Display.h"
#include "render/DrawList.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The frame's entries, each destination moved by the board offset as the draw list moves it.
std::vector<DrawEntry> frameEntries(FrameRig& rig) {
    rig.runFrame();
    std::vector<DrawEntry> entries;
    for (int i = 0; i < drawList.size(); ++i) {
        DrawEntry entry = drawList.entry(i);
        entry.destination.left += boardOffset.x;
        entry.destination.right += boardOffset.x;
        entry.destination.top += boardOffset.y;
        entry.destination.bottom += boardOffset.y;
        entries.push_back(entry);
    }
    return entries;
}

void directDrawBlits(benchmark::State& state, ScreenSize screen) {
    FrameRig rig(screen.width, screen.height);
    const std::vector<DrawEntry> entries = frameEntries(rig);
    for (auto _ : state) {
        for (DrawEntry entry : entries)
            backBuffer->Blt(&entry.destination, spriteSurface, &entry.source, DDBLT_KEYSRC,
                            nullptr);
        benchmark::ClobberMemory();
    }
    state.counters["blits"] = static_cast<double>(entries.size());
}

SDL_Rect toSdl(const RECT& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// The sprite surface's pixels, copied into an SDL surface of the same format.
SDL_Surface* spritesForSdl() {
    DDSURFACEDESC desc = {};
    desc.dwSize = DDSURFACEDESC_DEVICE_SIZE;
    if (spriteSurface->Lock(nullptr, &desc, 0, nullptr) != DD_OK)
        return nullptr;
    SDL_Surface* sprites =
        SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(desc.dwWidth),
                                       static_cast<int>(desc.dwHeight), 32, SDL_PIXELFORMAT_RGB888);
    for (DWORD y = 0; sprites != nullptr && y < desc.dwHeight; ++y)
        std::memcpy(static_cast<char*>(sprites->pixels) + y * sprites->pitch,
                    static_cast<const char*>(desc.lpSurface) + y * desc.lPitch, desc.dwWidth * 4);
    spriteSurface->Unlock(nullptr);
    return sprites;
}

void sdlBlits(benchmark::State& state, ScreenSize screen) {
    FrameRig rig(screen.width, screen.height);
    const std::vector<DrawEntry> entries = frameEntries(rig);
    const int side = rig.backBufferSide();
    SDL_Surface* sprites = spritesForSdl();
    SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGB888);
    if (sprites == nullptr || back == nullptr) {
        state.SkipWithError("SDL surfaces");
        return;
    }
    SDL_SetColorKey(sprites, SDL_TRUE, 0);
    for (auto _ : state) {
        for (const DrawEntry& entry : entries) {
            SDL_Rect source = toSdl(entry.source);
            SDL_Rect destination = toSdl(entry.destination);
            SDL_BlitScaled(sprites, &source, back, &destination);
        }
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(back);
    SDL_FreeSurface(sprites);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<BenchRatio> ratios;
    for (const ScreenSize& screen : kBenchScreens) {
        const std::string ours = "blit_directdraw/" + sizeName(screen);
        const std::string sdl = "blit_sdl/" + sizeName(screen);
        benchmark::RegisterBenchmark(ours.c_str(), directDrawBlits, screen)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(sdl.c_str(), sdlBlits, screen)->Unit(benchmark::kMicrosecond);
        ratios.push_back({"DirectDraw blit vs SDL_BlitScaled " + sizeName(screen), ours, sdl, 1.0});
    }
    return runBenchmarksWithRatios(argc, argv, ratios);
}
