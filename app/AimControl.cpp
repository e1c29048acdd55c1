#include "app/AimControl.h"

#include <cmath>

namespace {

constexpr float kLimitDegrees = 80.0f;
// Decimal constants used as written, not full-precision 2 pi and pi: the angles depend on them to
// the last bit.
constexpr double kFullTurnRadians = 6.283184;
constexpr double kPi = 3.1415926535;

// The vector in the screen's frame; out is left as it was for a rotation other than the four
// quarter turns.
void RotateToScreen(const TiltVector& v, int rotationDegrees, TiltVector& out) {
    switch (rotationDegrees) {
    case 0:
        out = {v.x, v.y, v.z};
        break;
    case 90:
        out = {-v.y, v.x, v.z};
        break;
    case 180:
        out = {-v.x, -v.y, v.z};
        break;
    case 270:
        out = {v.y, -v.x, v.z};
        break;
    default:
        break;
    }
}

} // namespace

AimControl::AimControl() {
    setAngle(0.0f);
    clearFireRequest();
}

void AimControl::setAngle(float degrees) {
    angle = degrees;
    clampAngle();
}

void AimControl::nudge(float deltaDegrees) {
    angle = angle + deltaDegrees;
    clampAngle();
}

void AimControl::clampAngle() {
    if (angle > kLimitDegrees) {
        angle = kLimitDegrees;
    } else if (angle < -kLimitDegrees) {
        angle = -kLimitDegrees;
    }
}

float AimControl::angleRadians() const {
    return static_cast<float>(static_cast<double>(angle) / 360.0 * 2.0 * kPi);
}

void AimControl::applyTilt(const TiltVector& vector, int rotationDegrees, TiltVector& rotatedTilt) {
    // Copied first: the caller may hand the same vector as both input and output.
    const TiltVector input = vector;
    RotateToScreen(input, rotationDegrees, rotatedTilt);
    if (rotatedTilt.y == 0.0f) {
        setAngle(0.0f);
        return;
    }
    float ratio = rotatedTilt.x / rotatedTilt.y;
    float radians = static_cast<float>(-std::atan(static_cast<double>(ratio)));
    double degrees = static_cast<double>(radians) / kFullTurnRadians * 360.0;
    // A sensor that reports NaN (or infinity on both axes) must not carry the aim out of range.
    if (!std::isfinite(degrees)) {
        return;
    }
    setAngle(static_cast<float>(degrees));
}
