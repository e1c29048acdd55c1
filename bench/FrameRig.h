// The running game on a headless handheld of a given screen size, built in the order the program
// builds it: screen and client area below the taskbar and above the menu bar, the display with
// the embedded sprite sheet, the shipped level, an accelerometer tilted a little to the right,
// tracing off. runFrame runs the program's own frame. problem() says when the rig is not the real
// game (no sprite sheet, no level), which the programs using it treat as failure.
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

// The accelerometer's reading, as the emulator's --tilt takes it.
constexpr float kRigTilt[3] = {0.3f, -0.4f, -0.85f};
constexpr const char* kRigTiltOption = "0.3,-0.4,-0.85";

class FrameRig {
  public:
    FrameRig(int screenWidth, int screenHeight);
    ~FrameRig();
    FrameRig(const FrameRig&) = delete;
    FrameRig& operator=(const FrameRig&) = delete;

    void runFrame();
    // The accelerometer's reading from the next frame on.
    void tilt(const float vector[3]);
    // A device without an accelerometer, as the emulator's --no-accelerometer makes it.
    void removeAccelerometer();
    int framesRun() const { return frames; }
    // Empty when the sprite sheet and the shipped level are loaded; otherwise what is missing.
    std::string problem() const;

    int boardSide() const { return side; }
    // Bytes of the back buffer (side x side) and of the client area the present copies.
    int backBufferSide() const;
    int clientWidth() const;
    int clientHeight() const;

    Board board;
    AimControl aim;

  private:
    int side;
    int frames = 0;
    Viewport viewport;
    Feedback feedback;
    Game game;
    Scene scene;
    TiltVector rotatedTilt{0.0f, 0.0f, 0.0f};
};
