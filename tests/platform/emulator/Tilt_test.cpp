/*
 * Checks the tilt vectors the emulator makes from a pad, a pointer or a screen-frame vector by
 * reading them as the device program would. programScreenFrame undoes the screen rotation and
 * programAimDegrees turns the result into an angle, so most expectations are aims in degrees, not
 * raw components.
 */
#include "emulator/Tilt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using emulator::Vector3;

// The program's side: the device vector turned into the screen's frame, then the aim in degrees.
Vector3 programScreenFrame(Vector3 device, int rotation) {
    // At 90 the device vector (0.75, -0.25, 0.5) gives back (0.25, 0.75, 0.5). Only swaps and sign
    // changes are involved, so the test can compare exactly.
    switch (rotation) {
    case 90:
        return {-device.y, device.x, device.z};
    case 180:
        return {-device.x, -device.y, device.z};
    case 270:
        return {device.y, -device.x, device.z};
    default:
        return device;
    }
}

double programAimDegrees(Vector3 screen) {
    // Guards the division, and means that a vector meant to aim 90 degrees aside still needs a
    // small y.
    if (screen.y == 0.0f) {
        return 0.0;
    }
    return -std::atan(screen.x / screen.y) * 180.0 / 3.14159265358979;
}

TEST(Tilt, TheProgramGetsTheScreenFrameBackAtEveryRotation) {
    const Vector3 screen{0.25f, 0.75f, 0.5f};
    for (int rotation : {0, 90, 180, 270, 45}) {
        SCOPED_TRACE(rotation);
        Vector3 device = emulator::deviceFrameFromScreenFrame(screen, rotation);
        // 45 is no quarter turn, so the vector must come through unchanged.
        Vector3 back = rotation == 45 ? device : programScreenFrame(device, rotation);
        EXPECT_EQ(back.x, screen.x);
        EXPECT_EQ(back.y, screen.y);
        EXPECT_EQ(back.z, screen.z);
    }
}

TEST(Tilt, RollingThePadRightAimsRightWhetherHeldFlatOrUpright) {
    const float g = 9.80665f;
    const double roll = 30.0 * 3.14159265358979 / 180.0;
    // Held flat, gravity shows in z and y is 0, which alone would read as aim 0.
    // screenFrameFromPad must therefore bring z into y, so that x / y is -4.90 / 8.49 and the aim
    // 30.
    const float rolledFlat[3] = {static_cast<float>(-g * std::sin(roll)), 0.0f,
                                 static_cast<float>(g * std::cos(roll))};
    const float rolledUpright[3] = {static_cast<float>(-g * std::sin(roll)),
                                    static_cast<float>(g * std::cos(roll)), 0.0f};
    EXPECT_NEAR(programAimDegrees(emulator::screenFrameFromPad(rolledFlat)), 30.0, 1e-3);
    EXPECT_NEAR(programAimDegrees(emulator::screenFrameFromPad(rolledUpright)), 30.0, 1e-3);

    const float level[3] = {0.0f, 0.0f, g};
    EXPECT_EQ(programAimDegrees(emulator::screenFrameFromPad(level)), 0.0);
}

TEST(Tilt, PadValuesThatAreNotFiniteCountAsZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float bad[3] = {nan, inf, -inf};
    Vector3 got = emulator::screenFrameFromPad(bad);
    EXPECT_EQ(got.x, 0.0f);
    EXPECT_EQ(got.y, 0.0f);
    EXPECT_EQ(got.z, 0.0f);
    // Adding two of these, or squaring one, overflows a float.
    const float huge[3] = {3e38f, 3e38f, 3e38f};
    EXPECT_TRUE(std::isfinite(emulator::screenFrameFromPad(huge).y));
}

TEST(Tilt, TheMouseVectorAimsAtThePointer) {
    struct {
        float pointerX, pointerY;
        double aim;
    } cases[] = {
        {100, 200, 0.0},  // straight above the pivot at (100, 300)
        {200, 200, 45.0}, // up and right
        {0, 200, -45.0},  // up and left
        {150, 300, 90.0}, // level with the pivot: as far right as the mapping goes
        {50, 400, -90.0}, // below and left: as far left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointerX << "," << c.pointerY);
        Vector3 v = emulator::screenFrameTowards(100, 300, c.pointerX, c.pointerY);
        // Only the ratio x / y counts, so a pointer below and left would read as up and right if
        // it were not held at the side. The tolerance leaves room for the small y this takes.
        EXPECT_NEAR(programAimDegrees(v), c.aim, 0.1);
    }
    Vector3 onPivot = emulator::screenFrameTowards(100, 300, 100, 300);
    EXPECT_EQ(programAimDegrees(onPivot), 0.0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(programAimDegrees(emulator::screenFrameTowards(nan, 300, 100, nan)), 0.0);
}

} // namespace

namespace {

TEST(Tilt, PivotSitsLowInTheCentredSquare) {
    float x = 0, y = 0;
    // The square is 240 wide, leaving 268 - 240 = 28 rows, 14 of them above it. The pivot sits a
    // sixteenth of the side, 15, above its bottom edge, at y 265.
    emulator::aimPivot(0, 26, 240, 294, &x, &y); // portrait work area 240x268
    EXPECT_EQ(x, 120.0f);
    EXPECT_EQ(y, 26.0f + 14.0f + 240.0f - 15.0f);
    emulator::aimPivot(0, 26, 320, 214, &x, &y); // landscape 320x188
    EXPECT_EQ(x, 160.0f);
    EXPECT_EQ(y, 26.0f + 188.0f - 188.0f / 16.0f);
}

} // namespace
