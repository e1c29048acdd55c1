/*
 * Fills in by hand the shell state that the program takes from its window and the registry, then
 * builds the game objects and the display on top of it. That state, the display and the device
 * profile are shared by the whole process, so a second rig alive at the same time would overwrite
 * the first one's.
 */
#include "bench/FrameRig.h"

#include "app/BoardPlacement.h"
#include "app/Frame.h"
#include "app/ShellState.h"
#include "handset/DeviceProfile.h"
#include "level/LevelLoader.h"
#include "machine/Screen.h"
#include "render/Display.h"
#include "render/DrawList.h"

#include <cstdint>
#include <cstdlib>

namespace {
// The emulator's chrome: taskbar above the client area, soft-key menu bar below it.
constexpr int kTaskbarHeight = 26;
constexpr int kMenuBarHeight = 26;

// Runs before the members are built: the Viewport needs the board side, the Feedback probes the
// device profile.
int prepareHandheld(int screenWidth, int screenHeight) {
    machine::screen().resize(screenWidth, screenHeight);
    const int clientHeight = screenHeight - kTaskbarHeight - kMenuBarHeight;
    // At 240x320 the client area is 240 by 268 (320 - 26 - 26) and covers screen rows 26 to 293.
    clientRect = {0, 0, screenWidth, clientHeight};
    screenRect = {0, kTaskbarHeight, screenWidth, kTaskbarHeight + clientHeight};
    handset::resetDeviceProfile();
    handset::deviceProfile().hasAccelerometer = true;
    handset::deviceProfile().accelerometerVector = {kRigTilt[0], kRigTilt[1], kRigTilt[2]};
    hasAccelerometer = true;
    // With no rotation, the rig's x of 0.3 and y of -0.4 give a ratio of -0.75, which applyTilt
    // turns into an aim about 36.9 degrees to the right.
    rotationAngle = 0;
    std::srand(1); // where a program just started draws the launcher's colours from
    ComputeBoardOffset();
    return BoardSideFor(clientRect);
}
} // namespace

std::string sizeName(const ScreenSize& screen) {
    return std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

// Members are built in declaration order: side stands before viewport and feedback in the class,
// so prepareHandheld has run by the time they need it.
FrameRig::FrameRig(int screenWidth, int screenHeight)
    : side(prepareHandheld(screenWidth, screenHeight)),
      viewport(512.0f, 32.0f, static_cast<float>(side), &drawList), feedback(),
      game(&board, &aim, &feedback), scene(&viewport, &board, &aim, &drawList) {
    if (CreateDirectDraw(nullptr)) {
        CreateSurfaces(nullptr);
        LoadSpriteSheet();
    }
    loadLevel(&board, 0);
}

FrameRig::~FrameRig() {
    ReleaseDisplay();
}

void FrameRig::runFrame() {
    RunFrame(&aim, &game, &scene, rotatedTilt);
    ++frames;
}

void FrameRig::tilt(const float vector[3]) {
    handset::deviceProfile().accelerometerVector = {vector[0], vector[1], vector[2]};
}

// With the shell's flag off RunFrame skips applyTilt, so the aim keeps its last angle.
void FrameRig::removeAccelerometer() {
    handset::deviceProfile().hasAccelerometer = false;
    hasAccelerometer = false;
}

std::string FrameRig::problem() const {
    // Null surfaces are ruled out first, because the pixel count below locks the sprite surface.
    if (spriteSurface == nullptr || backBuffer == nullptr) {
        return "the display was not made";
    }
    DDSURFACEDESC desc = {};
    desc.dwSize = DDSURFACEDESC_DEVICE_SIZE;
    if (spriteSurface->Lock(nullptr, &desc, 0, nullptr) != DD_OK) {
        return "the sprite surface cannot be read";
    }
    // An empty sheet is all colour key.
    int drawn = 0;
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const char*>(desc.lpSurface) + y * desc.lPitch);
        for (DWORD x = 0; x < desc.dwWidth; ++x) {
            // The top byte is masked off, so only the colour is compared with the key.
            drawn += (row[x] & 0xFFFFFF) != spriteColorKey.dwColorSpaceLowValue;
        }
    }
    spriteSurface->Unlock(nullptr);
    if (drawn == 0) {
        return "the sprite sheet did not load (no embedded resources?)";
    }
    if (board.bubbleCount() == 0) {
        return "the shipped level did not load (Level-0.txt beside the program?)";
    }
    return "";
}

int FrameRig::backBufferSide() const {
    return clientRect.right > clientRect.bottom ? clientRect.right : clientRect.bottom;
}

int FrameRig::clientWidth() const {
    return clientRect.right;
}

int FrameRig::clientHeight() const {
    return clientRect.bottom;
}
