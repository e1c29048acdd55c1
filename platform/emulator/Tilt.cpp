/*
 * Turns pad readings or a pointer position into gravity vectors, by arithmetic that keeps no
 * state. screenFrameFromPad and screenFrameTowards give screen-frame vectors, which
 * deviceFrameFromScreenFrame can turn for a rotated display.
 */
#include "Tilt.h"

#include <cmath>

namespace emulator {
namespace {

constexpr float kStandardGravity = 9.80665f;

float finiteOrZero(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

Vector3 deviceFrameFromScreenFrame(Vector3 screen, int rotationDegrees) {
    switch (rotationDegrees) {
    case 90:
        // An upright (0, 1, 0) becomes (1, 0, 0) here and (-1, 0, 0) at 270.
        return {screen.y, -screen.x, screen.z};
    case 180:
        return {-screen.x, -screen.y, screen.z};
    case 270:
        return {-screen.y, screen.x, screen.z};
    default:
        return screen;
    }
}

Vector3 screenFrameFromPad(const float metresPerSecondSquared[3]) {
    float x = finiteOrZero(metresPerSecondSquared[0]) / kStandardGravity;
    float y = finiteOrZero(metresPerSecondSquared[1]) / kStandardGravity;
    float z = finiteOrZero(metresPerSecondSquared[2]) / kStandardGravity;
    float up = std::sqrt(y * y + z * z); // what is not roll, whichever way the pad faces
    // Finite but huge readings can still overflow when squared.
    if (!std::isfinite(up)) {
        up = 0.0f;
    }
    return {x, up, z};
}

Vector3 screenFrameTowards(float pivotX, float pivotY, float pointerX, float pointerY) {
    float right = finiteOrZero(pointerX - pivotX);
    float up = finiteOrZero(pivotY - pointerY);
    // A pointer 100 right of the pivot and level with it gives nearly (-1, 0.00001, 0).
    if (up < 1e-3f) {
        up = 1e-3f; // the mapping saturates instead of turning round
    }
    float length = std::sqrt(right * right + up * up);
    if (!std::isfinite(length) || length == 0.0f) {
        return {0.0f, 1.0f, 0.0f};
    }
    return {-right / length, up / length, 0.0f};
}

void aimPivot(int left, int top, int right, int bottom, float* x, float* y) {
    float width = static_cast<float>(right - left);
    float height = static_cast<float>(bottom - top);
    // For a 240x320 area at the origin the square spans y 40 to 280, so the pivot is (120, 265).
    float side = width < height ? width : height;
    *x = static_cast<float>(left) + width / 2.0f;
    *y = static_cast<float>(top) + (height + side) / 2.0f - side / 16.0f;
}

} // namespace emulator
