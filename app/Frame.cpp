/*
 * Updates the aim before the step and fills the draw list after it, so the picture shows the
 * stepped state.
 */
#include "app/Frame.h"

#include "app/ShellState.h"
#include "game/Game.h"
#include "render/Display.h"
#include "render/DrawList.h"
#include "render/Scene.h"

#include <HandsetSdk.h>

namespace {
// 1 / 25 s, the main loop's frame pace; a late frame still advances the game by this much.
constexpr float kFrameSeconds = 0.04f;
} // namespace

void RunFrame(AimControl* aim, Game* game, Scene* scene, TiltVector& rotatedTilt) {
    SmiAccelerometerVector vector{};
    if (hasAccelerometer && SmiAccelerometerGetVector(&vector) == SMI_SUCCESS) {
        aim->applyTilt(TiltVector{vector.x, vector.y, vector.z}, rotationAngle, rotatedTilt);
    }
    game->step(kFrameSeconds);
    if (primarySurface != nullptr) {
        scene->fill();
        drawList.blit(spriteSurface, backBuffer, boardOffset.x, boardOffset.y);
        PresentFrame();
    }
}
