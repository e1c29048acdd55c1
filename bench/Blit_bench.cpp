// One frame's picture on the screen from the draw list the scene fills for the shipped level
// (background, bubbles, aim marks): our DirectDraw (fill, colour-keyed stretching Blts into the
// back buffer, the present) against SDL2 on its best path for the same picture, a porter's: each
// sprite scaled once per screen size, the background unkeyed, the sprites colour-keyed with RLE,
// SDL_BlitSurface straight onto the screen's surface and SDL_FillRect only where the background
// leaves the client area uncovered. Next to it, SDL's plain path: every blit keyed and scaled by
// SDL_BlitScaled into a back buffer, then copied to the screen. Before timing, each SDL picture is
// compared with ours. Ours also runs with draws that change every frame, which it cannot reuse.
#include "app/ShellState.h"
#include "bench/FrameRig.h"
#include "bench/ProgramPicture.h"
#include "bench/RatioReport.h"
#include "machine/Screen.h"
#include "render/Display.h"
#include "render/DrawList.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The frame's entries, each destination moved by the board offset as the draw list moves it:
// client-area coordinates.
std::vector<DrawEntry> frameEntries() {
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

SDL_Rect toSdl(const RECT& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

SDL_Surface* newSurface(int width, int height) {
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
}

std::uint32_t* rowOf(SDL_Surface* surface, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<char*>(surface->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

// The sprite surface's pixels, copied into an SDL surface of the same format.
SDL_Surface* spritesForSdl() {
    DDSURFACEDESC desc = {};
    desc.dwSize = DDSURFACEDESC_DEVICE_SIZE;
    if (spriteSurface->Lock(nullptr, &desc, 0, nullptr) != DD_OK) {
        return nullptr;
    }
    SDL_Surface* sprites =
        newSurface(static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight));
    for (DWORD y = 0; sprites != nullptr && y < desc.dwHeight; ++y) {
        std::memcpy(rowOf(sprites, static_cast<int>(y)),
                    static_cast<const char*>(desc.lpSurface) + y * desc.lPitch, desc.dwWidth * 4);
    }
    spriteSurface->Unlock(nullptr);
    return sprites;
}

// A sprite at its on-screen size, sampled once the way the game's blit samples it (the source
// pixel under each destination pixel's centre).
SDL_Surface* prescaled(SDL_Surface* sprites, const RECT& source, int width, int height) {
    SDL_Surface* scaled = newSurface(width, height);
    if (scaled == nullptr) {
        return nullptr;
    }
    const std::int64_t sourceWidth = source.right - source.left;
    const std::int64_t sourceHeight = source.bottom - source.top;
    for (int y = 0; y < height; ++y) {
        const int sy = source.top + static_cast<int>(((2 * y + 1) * sourceHeight) / (2 * height));
        for (int x = 0; x < width; ++x) {
            const int sx =
                source.left + static_cast<int>(((2 * x + 1) * sourceWidth) / (2 * width));
            rowOf(scaled, y)[x] = rowOf(sprites, sy)[sx];
        }
    }
    return scaled;
}

struct SdlFrame {
    SDL_Surface* sprites = nullptr;
    SDL_Surface* screen = nullptr; // the client area
    std::vector<DrawEntry> entries;
    std::map<std::tuple<int, int, int, int, int, int>, SDL_Surface*> scaled;
    std::vector<SDL_Rect> uncovered; // client area the background leaves out

    ~SdlFrame() {
        for (auto& entry : scaled) {
            SDL_FreeSurface(entry.second);
        }
        SDL_FreeSurface(screen);
        SDL_FreeSurface(sprites);
    }
};

void prepareBestPath(SdlFrame& frame, int clientWidth, int clientHeight) {
    for (std::size_t i = 0; i < frame.entries.size(); ++i) {
        const DrawEntry& entry = frame.entries[i];
        const int width = entry.destination.right - entry.destination.left;
        const int height = entry.destination.bottom - entry.destination.top;
        const auto key = std::make_tuple(entry.source.left, entry.source.top, entry.source.right,
                                         entry.source.bottom, width, height);
        if (frame.scaled.count(key) != 0) {
            continue;
        }
        SDL_Surface* sprite = prescaled(frame.sprites, entry.source, width, height);
        if (sprite != nullptr && i > 0) { // the background (entry 0) is opaque: no key
            SDL_SetColorKey(sprite, SDL_TRUE, 0);
            SDL_SetSurfaceRLE(sprite, 1);
        }
        frame.scaled[key] = sprite;
    }
    const RECT& board = frame.entries.front().destination;
    const int top = std::max(0, static_cast<int>(board.top));
    const int bottom = std::min(clientHeight, static_cast<int>(board.bottom));
    frame.uncovered = {{0, 0, clientWidth, top},
                       {0, bottom, clientWidth, clientHeight - bottom},
                       {0, top, std::max(0, static_cast<int>(board.left)), bottom - top},
                       {static_cast<int>(board.right), top,
                        std::max(0, clientWidth - static_cast<int>(board.right)), bottom - top}};
}

void drawBestPath(SdlFrame& frame) {
    for (const SDL_Rect& strip : frame.uncovered) {
        if (strip.w > 0 && strip.h > 0) {
            SDL_FillRect(frame.screen, &strip, 0);
        }
    }
    for (const DrawEntry& entry : frame.entries) {
        const int width = entry.destination.right - entry.destination.left;
        const int height = entry.destination.bottom - entry.destination.top;
        SDL_Surface* sprite =
            frame.scaled[std::make_tuple(entry.source.left, entry.source.top, entry.source.right,
                                         entry.source.bottom, width, height)];
        SDL_Rect destination = toSdl(entry.destination);
        SDL_BlitSurface(sprite, nullptr, frame.screen, &destination);
    }
}

// SDL's plain path: the back buffer cleared, every entry keyed and scaled, the client copied.
void drawScaledPath(SdlFrame& frame, SDL_Surface* back) {
    SDL_FillRect(back, nullptr, 0);
    for (const DrawEntry& entry : frame.entries) {
        SDL_Rect source = toSdl(entry.source);
        SDL_Rect destination = toSdl(entry.destination);
        SDL_BlitScaled(frame.sprites, &source, back, &destination);
    }
    SDL_Rect client = {0, 0, frame.screen->w, frame.screen->h};
    SDL_BlitSurface(back, &client, frame.screen, nullptr);
}

// Client pixels of the SDL screen that differ from the emulated screen's client area.
int differingPixels(SDL_Surface* screen) {
    const machine::Screen& shown = machine::screen();
    int differing = 0;
    for (int y = 0; y < screen->h; ++y) {
        for (int x = 0; x < screen->w; ++x) {
            const std::uint32_t ours =
                shown.pixels[static_cast<std::size_t>(y + screenRect.top) * shown.width + x];
            differing += ((ours ^ rowOf(screen, y)[x]) & 0xFFFFFF) != 0;
        }
    }
    return differing;
}

bool makeSdlFrame(FrameRig& rig, SdlFrame& frame, benchmark::State& state) {
    rig.runFrame();
    frame.entries = frameEntries();
    frame.sprites = spritesForSdl();
    frame.screen = newSurface(rig.clientWidth(), rig.clientHeight());
    if (frame.sprites == nullptr || frame.screen == nullptr) {
        state.SkipWithError("SDL surfaces");
        return false;
    }
    SDL_SetColorKey(frame.sprites, SDL_TRUE, 0);
    return true;
}

void directDrawFrame(benchmark::State& state, ScreenSize screen) {
    FrameRig rig(screen.width, screen.height);
    rig.runFrame();
    for (auto _ : state) {
        drawList.blit(spriteSurface, backBuffer, boardOffset.x, boardOffset.y);
        PresentFrame();
        benchmark::ClobberMemory();
    }
    state.counters["blits"] = drawList.size();
}

// The same when no leading draws repeat from one frame to the next: the frame alternates with
// one whose first two bubbles come in the other order (the same picture). Only the clear and the
// background come first in both, too few to be worth keeping, so our DirectDraw composes every
// draw every time, as SDL does.
void directDrawChangingFrame(benchmark::State& state, ScreenSize screen) {
    FrameRig rig(screen.width, screen.height);
    rig.runFrame();
    DrawList swapped;
    for (int i = 0; i < drawList.size(); ++i) {
        const int from = i == 1 ? 2 : i == 2 ? 1 : i;
        swapped.add(drawList.entry(from).source, drawList.entry(from).destination);
    }
    const machine::ScreenPixels picture = machine::screen().pixels;
    swapped.blit(spriteSurface, backBuffer, boardOffset.x, boardOffset.y);
    PresentFrame();
    if (machine::screen().pixels != picture) {
        state.SkipWithError("the reordered draws make another picture");
        return;
    }
    const DrawList* lists[] = {&drawList, &swapped};
    int next = 0;
    for (auto _ : state) {
        lists[next]->blit(spriteSurface, backBuffer, boardOffset.x, boardOffset.y);
        PresentFrame();
        next = 1 - next;
        benchmark::ClobberMemory();
    }
}

void sdlBestPath(benchmark::State& state, ScreenSize screen) {
    FrameRig rig(screen.width, screen.height);
    SdlFrame frame;
    if (!makeSdlFrame(rig, frame, state)) {
        return;
    }
    prepareBestPath(frame, rig.clientWidth(), rig.clientHeight());
    drawBestPath(frame);
    if (const int differing = differingPixels(frame.screen)) {
        state.SkipWithError((std::to_string(differing) + " pixels differ from ours").c_str());
        return;
    }
    for (auto _ : state) {
        drawBestPath(frame);
        benchmark::ClobberMemory();
    }
}

void sdlScaledPath(benchmark::State& state, ScreenSize screen) {
    FrameRig rig(screen.width, screen.height);
    SdlFrame frame;
    if (!makeSdlFrame(rig, frame, state)) {
        return;
    }
    const int side = rig.backBufferSide();
    SDL_Surface* back = newSurface(side, side);
    if (back == nullptr) {
        state.SkipWithError("SDL back buffer");
        return;
    }
    // SDL_BlitScaled samples a little differently from the game's blit: the count says how far
    // its picture is from ours.
    drawScaledPath(frame, back);
    state.counters["differing_pixels"] = differingPixels(frame.screen);
    for (auto _ : state) {
        drawScaledPath(frame, back);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(back);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<BenchRatio> ratios;
    for (const ScreenSize& screen : kBenchScreens) {
        if (!rigIsTheRealGame(screen)) {
            return 1;
        }
        const std::string size = sizeName(screen);
        const std::string ours = "blit_directdraw/" + size;
        const std::string best = "blit_sdl_best/" + size;
        const std::string scaled = "blit_sdl_scaled/" + size;
        benchmark::RegisterBenchmark(ours.c_str(), directDrawFrame, screen)
            ->Unit(benchmark::kMicrosecond);
        const std::string changing = "blit_directdraw_changing/" + size;
        benchmark::RegisterBenchmark(changing.c_str(), directDrawChangingFrame, screen)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(best.c_str(), sdlBestPath, screen)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(scaled.c_str(), sdlScaledPath, screen)
            ->Unit(benchmark::kMicrosecond);
        ratios.push_back({"DirectDraw vs SDL best path " + size, ours, best, 1.0});
        ratios.push_back({"changing blits vs SDL best path " + size, changing, best, 1.0});
        ratios.push_back({"DirectDraw vs SDL_BlitScaled " + size, ours, scaled, 0.0});
    }
    return runBenchmarksWithRatios(argc, argv, ratios);
}
