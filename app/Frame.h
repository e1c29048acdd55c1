// One frame of the running game: the tilt read into the aim, one fixed game step, and, while the
// display exists, the scene drawn into the back buffer and presented.
#pragma once

#include "app/AimControl.h"

class Game;
class Scene;

// rotatedTilt persists from frame to frame (see AimControl::applyTilt).
void RunFrame(AimControl* aim, Game* game, Scene* scene, TiltVector& rotatedTilt);
