/*
 * Shows the emulated screen through an SDL window, a renderer and a streaming texture. open makes
 * the first two; present makes the texture when it is missing or has the wrong size, uploads the
 * changed rectangles and draws it where fitScreen places it. needsRedraw, shownShake and uploaded
 * record what is on view, so that present can skip a frame that would look the same. screenPointAt
 * uses the same placement to map the pointer back.
 */
#include "Presenter.h"

#include "machine/Screen.h"
#include "machine/Utf.h"

#include <algorithm>

namespace emulator::sdl {
namespace {

constexpr int kLargestScale = 16;
constexpr int kLargestWindowSide = 16384;

} // namespace

std::string Presenter::sizeProblem(int scale) {
    const machine::Screen& shown = machine::screen();
    // The 1 keeps the division in the message from dividing by zero on an empty screen. A side of
    // 1200 at scale 16 needs 19200 pixels, and the message offers 16384 / 1200 = 13.
    const int side = std::max({shown.width, shown.height, 1});
    if (side * scale <= kLargestWindowSide) {
        return {};
    }
    return "--scale " + std::to_string(scale) + ": the " + std::to_string(shown.width) + "x" +
           std::to_string(shown.height) + " screen needs a window " + std::to_string(side * scale) +
           " pixels on a side, and a window can have " + std::to_string(kLargestWindowSide) +
           " at most (--scale " + std::to_string(kLargestWindowSide / side) + " fits)";
}

Presenter::~Presenter() {
    // The texture belongs to the renderer and the renderer to the window, so they go in that
    // order.
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
}

bool Presenter::open(int requestedScale, std::string& error) {
    scale = std::clamp(requestedScale, 1, kLargestScale);
    const machine::Screen& shown = machine::screen();
    // SDL reads this hint when a texture is created, so it must be set before ensureTexture makes
    // one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(shown.width, 1) * scale, std::max(shown.height, 1) * scale,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window != nullptr) {
        renderer = SDL_CreateRenderer(window, -1, 0);
    }
    // Catches both failures, since the renderer stays null when there is no window.
    if (renderer == nullptr) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window, std::max(shown.width / 2, 1), std::max(shown.height / 2, 1));
    return true;
}

void Presenter::setTitle(const std::u16string& title) {
    if (window == nullptr || title == shownTitle) {
        return;
    }
    shownTitle = title;
    SDL_SetWindowTitle(window, machine::utf8FromUtf16(title).c_str());
}

void Presenter::setIcon(const IconImage& icon) {
    if (window == nullptr || icon.argb.empty()) {
        return;
    }
    // The surface borrows the icon's pixels instead of copying them, so it must be freed before
    // icon goes away.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(icon.argb.data()), icon.width, icon.height, 32, icon.width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}

void Presenter::followScreenSize() {
    const machine::Screen& shown = machine::screen();
    // The texture's size stands for the last size presented; it changes only when present next
    // runs ensureTexture.
    if (window == nullptr || (shown.width == textureWidth && shown.height == textureHeight)) {
        return;
    }
    // A maximized window keeps its size, and the new shape is letterboxed inside it.
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED)) {
        SDL_SetWindowSize(window, std::max(shown.width, 1) * scale,
                          std::max(shown.height, 1) * scale);
    }
    needsRedraw = true;
}

bool Presenter::ensureTexture() {
    const machine::Screen& shown = machine::screen();
    if (texture != nullptr && shown.width == textureWidth && shown.height == textureHeight) {
        return true;
    }
    textureLost();
    textureWidth = shown.width;
    textureHeight = shown.height;
    // A new texture holds none of the screen yet, so the record of earlier uploads must not hide
    // unchanged parts.
    uploaded.forget();
    if (shown.width <= 0 || shown.height <= 0) {
        return false;
    }
    // The screen's XRGB words are SDL's RGB888 layout, so they upload as they are.
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                shown.width, shown.height);
    needsRedraw = true;
    return texture != nullptr;
}

void Presenter::textureLost() {
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
    }
    texture = nullptr;
    needsRedraw = true;
}

Placement Presenter::placement() const {
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    return fitScreen(textureWidth, textureHeight, outputWidth, outputHeight);
}

void Presenter::present(int shakeX) {
    if (window == nullptr || !ensureTexture()) {
        return;
    }
    const machine::Screen& screen = machine::screen();
    // Must come after ensureTexture, which may have reset this record.
    const std::vector<machine::ScreenRect>& changes = uploaded.takeChanges(screen);
    // A changed shake moves the picture even when no pixel of it changed.
    if (changes.empty() && !needsRedraw && shakeX == shownShake) {
        return;
    }
    for (const machine::ScreenRect& part : changes) {
        const SDL_Rect area{part.left, part.top, part.right - part.left, part.bottom - part.top};
        // The source starts at the rectangle's first pixel, but the pitch is a whole screen row in
        // bytes. With a width of 240, left 10 and top 2 start at pixel 490.
        SDL_UpdateTexture(
            texture, &area,
            &screen.pixels[static_cast<std::size_t>(part.top) * screen.width + part.left],
            screen.width * 4);
    }
    Placement at = placement();
    SDL_Rect target{at.x + shakeX, at.y, at.width, at.height};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    // Clearing paints the bars and the strip that a shake uncovers.
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_RenderPresent(renderer);
    needsRedraw = false;
    shownShake = shakeX;
}

void Presenter::raise() {
    if (window == nullptr) {
        return;
    }
    // A minimized window has to be restored before raising can bring it to the front.
    SDL_RestoreWindow(window);
    SDL_RaiseWindow(window);
    needsRedraw = true;
}

bool Presenter::screenPointAt(int windowX, int windowY, int* screenX, int* screenY) const {
    if (window == nullptr || renderer == nullptr) {
        return false;
    }
    // Mouse positions are in window units; on a high-density display the output has more pixels.
    int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    if (windowWidth <= 0 || windowHeight <= 0) {
        return false;
    }
    // With a window 480 wide and an output of 960, x = 100 becomes 200. The product is taken in 64
    // bits so that it cannot overflow.
    long long x = static_cast<long long>(windowX) * outputWidth / windowWidth;
    long long y = static_cast<long long>(windowY) * outputHeight / windowHeight;
    // Before the first texture its size is 0, which gives an empty placement and so false.
    return windowToScreen(placement(), textureWidth, textureHeight, static_cast<int>(x),
                          static_cast<int>(y), screenX, screenY);
}

} // namespace emulator::sdl
