// The accelerometer vector the handheld reports, made from what a desktop has: a game pad's
// accelerometer or the mouse pointer. Vectors are in units of standard gravity; the device's y axis
// runs up along the screen and a device held upright reads (0, 1, 0). Tilting it right (its right
// side down) makes x negative, so the program's tilt mapping turns the aim right.
#pragma once

namespace emulator {

struct Vector3 {
    float x, y, z;
};

// A vector given in the frame of the screen as the user sees it, turned into the device's own frame
// for a display rotated by rotationDegrees (0, 90, 180, 270; other values leave it as it is), so
// that the program, which turns the device vector by its rotation, gets the screen-frame vector
// back.
Vector3 deviceFrameFromScreenFrame(Vector3 screenFrame, int rotationDegrees);

// A pad's accelerometer (m/s^2; x right, y towards its top, z towards the player) as a screen-frame
// vector. Only the roll steers, so holding the pad flat or upright aims the same; values that are
// not finite count as 0.
Vector3 screenFrameFromPad(const float metresPerSecondSquared[3]);

// The direction from the pivot to the pointer (screen pixels, y down) as a screen-frame vector
// whose tilt mapping aims at the pointer; a pointer at or below the pivot's height aims as far to
// its side as the mapping allows.
Vector3 screenFrameTowards(float pivotX, float pivotY, float pointerX, float pointerY);

// The point the mouse tilt aims from: on the vertical centre line of the square that a program
// centres in the work area (left, top, right, bottom), one sixteenth of its side above its bottom.
void aimPivot(int left, int top, int right, int bottom, float* x, float* y);

} // namespace emulator
