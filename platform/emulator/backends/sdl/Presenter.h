// The host window that shows the emulated screen: scaled by a whole factor with nearest
// filtering, letterboxed when resized, titled and iconed like the program's main window.
#pragma once

#include "Letterbox.h"

#include "emulator/IconImage.h"
#include "machine/ShownScreen.h"

#include <SDL.h>

#include <string>

namespace emulator::sdl {

class Presenter {
  public:
    Presenter() = default;
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Why no window at scale times the screen's size can open, in either orientation (SDL opens
    // none wider or taller than 16384 pixels); empty when one can.
    static std::string sizeProblem(int scale);
    // Opens the window at scale times the screen's size; false with SDL's reason.
    bool open(int scale, std::string& error);
    bool isOpen() const { return window != nullptr; }
    Uint32 windowId() const { return window != nullptr ? SDL_GetWindowID(window) : 0; }

    void setTitle(const std::u16string& title);
    void setIcon(const IconImage& icon);
    // The screen changed size (a rotation): the window takes the new shape at the same scale.
    void followScreenSize();
    // Shows machine::screen(), shifted by shakeX window pixels. Uploads only the parts that
    // changed; shows nothing when none did and the window needs no redraw.
    void present(int shakeX);
    void invalidate() { needsRedraw = true; }
    // The renderer lost its textures (a device reset): the next present makes and fills a new one.
    void textureLost();
    void raise();

    // The screen pixel under a window point (SDL's window coordinates); false on a bar.
    bool screenPointAt(int windowX, int windowY, int* screenX, int* screenY) const;

  private:
    bool ensureTexture();
    Placement placement() const;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    int scale = 2;
    std::u16string shownTitle;
    machine::ShownScreen uploaded; // what the texture holds
    bool needsRedraw = true;
    int shownShake = 0;
};

} // namespace emulator::sdl
