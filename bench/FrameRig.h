// The running game on a headless handheld of a given screen size, built in the order the program
// builds it: screen and client area below the taskbar and above the menu bar, the display with
// the embedded sprite sheet, the shipped level, an accelerometer tilted a little to the right,
// tracing off. runFrame runs the program's own frame.
#pragma once

#include "app/AimControl.h"
#include "device/Feedback.h"
#include "game/Board.h"
#include "game/Game.h"
#include "render/Scene.h"
#include "render/Viewport.h"

#include <string>

struct ScreenSize {
    int width;
    int height;
};
// The handheld, a VGA handheld and a phone-sized profile.
constexpr ScreenSize kBenchScreens[] = {{240, 320}, {480, 640}, {1080, 1920}};
// "240x320"
std::string sizeName(const ScreenSize& screen);

class FrameRig {
  public:
    FrameRig(int screenWidth, int screenHeight);
    ~FrameRig();
    FrameRig(const FrameRig&) = delete;
    FrameRig& operator=(const FrameRig&) = delete;

    void runFrame();

    int boardSide() const { return side; }
    // Bytes of the back buffer (side x side) and of the client area the present copies.
    int backBufferSide() const;
    int clientWidth() const;
    int clientHeight() const;

    Board board;
    AimControl aim;

  private:
    int side;
    Viewport viewport;
    Feedback feedback;
    Game game;
    Scene scene;
    TiltVector rotatedTilt{0.0f, 0.0f, 0.0f};
};
