// Input reaches the device the way its hardware and its user would deliver it: scripted events,
// and the wheel for every backend.
#pragma once

#include "Script.h"

namespace emulator {

void deliverEvent(const ScriptEvent& event);

enum class WheelTurn { Up, Down }; // up: the top of the wheel moves away from the user

// Turns the wheel key by that many notches (8 at most, however far a host's wheel went), on a
// device that has one: each notch is a key press with the wheel's own scan code.
void turnWheel(WheelTurn turn, int notches = 1);

} // namespace emulator
