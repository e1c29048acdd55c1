/*
 * Pins down the aim's angle limits, its conversion to radians, the fire flag and the tilt
 * steering. Most checks compare floats exactly, so a change in the order or precision of the
 * arithmetic can fail them. The tilt tests pass in a raw vector and a screen rotation, then check
 * both the resulting angle and the rotated vector, which the caller keeps between calls.
 */
#include "app/AimControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(AimControl, StartsStraightUpWithoutARequest) {
    AimControl aim;
    EXPECT_EQ(aim.getAngle(), 0.0f);
    EXPECT_FALSE(aim.isFireRequested());
}

TEST(AimControl, SetAngleClampsToEightyDegrees) {
    const std::vector<std::pair<float, float>> cases = {
        {80, 80}, {80.5f, 80}, {-80, -80}, {-200, -80}, {12.5f, 12.5f}, {-0.25f, -0.25f},
    };
    for (auto [set, expected] : cases) {
        AimControl aim;
        aim.setAngle(set);
        EXPECT_EQ(aim.getAngle(), expected) << set;
    }
}

TEST(AimControl, NudgesStopAtTheLimit) {
    AimControl aim;
    aim.setAngle(78);
    // One aim takes all three nudges. The excess is dropped at the limit, not stored: 78 + 5 gives
    // 80, another 5 stays at 80, and -5 then gives 75.
    const std::vector<std::pair<float, float>> nudges = {{5, 80}, {5, 80}, {-5, 75}};
    for (auto [delta, expected] : nudges) {
        aim.nudge(delta);
        EXPECT_EQ(aim.getAngle(), expected);
    }
    aim.setAngle(-78);
    aim.nudge(-5);
    EXPECT_EQ(aim.getAngle(), -80.0f);
}

TEST(AimControl, RadiansUseTheTruncatedPi) {
    AimControl aim;
    aim.setAngle(80);
    EXPECT_EQ(aim.angleRadians(), 1.39626336f);
    aim.setAngle(-45);
    // Worked out in double and narrowed once at the end, to match the expected float exactly.
    EXPECT_EQ(aim.angleRadians(), static_cast<float>(-45.0 / 360.0 * 2.0 * 3.1415926535));
}

TEST(AimControl, FireRequestIsAFlagNotACounter) {
    AimControl aim;
    aim.requestFire();
    aim.requestFire();
    EXPECT_TRUE(aim.isFireRequested());
    // One clear is enough after two requests.
    aim.clearFireRequest();
    EXPECT_FALSE(aim.isFireRequested());
}

// One tilt reading, with the angle and the screen-frame vector expected from it.
struct TiltCase {
    TiltVector vector;
    int rotation;
    float angle;
    TiltVector rotated;
};

TEST(AimControlTilt, TurnsTheVectorIntoTheScreensFrame) {
    const float z = 0.5f;
    // The angles follow minus the arctangent of x / y after rotation. Rotation 90 maps (x, y) to
    // (-y, x), 180 negates both, and 270 gives (y, -x). So (1, 2) at 270 becomes (2, -1), a ratio
    // of -2 and an angle of about 63.43. A zero y gives 0, and a ratio of 100 is clamped to 80
    // degrees.
    const std::vector<TiltCase> cases = {
        {{1, 1, z}, 0, -45.0000114f, {1, 1, z}},
        {{-1, 1, z}, 0, 45.0000114f, {-1, 1, z}},
        {{1, -1, z}, 0, 45.0000114f, {1, -1, z}},
        {{1, 2, z}, 0, -26.5650558f, {1, 2, z}},
        {{2, 1, z}, 0, -63.4349632f, {2, 1, z}},
        {{1, 1, z}, 90, 45.0000114f, {-1, 1, z}},
        {{1, 2, z}, 180, -26.5650558f, {-1, -2, z}},
        {{1, 2, z}, 270, 63.4349632f, {2, -1, z}},
        {{0, 1, z}, 90, 0, {-1, 0, z}},
        {{1, -0.0f, z}, 0, 0, {1, -0.0f, z}},
        {{1, 0.01f, z}, 0, -80, {1, 0.01f, z}},
        {{-1, 0.01f, z}, 0, 80, {-1, 0.01f, z}},
    };
    for (const TiltCase& c : cases) {
        AimControl aim;
        // A non-zero start shows that the cases expecting 0 really set the angle.
        aim.setAngle(33);
        TiltVector rotated{0, 0, 0};
        aim.applyTilt(c.vector, c.rotation, rotated);
        EXPECT_EQ(aim.getAngle(), c.angle) << c.vector.x << "," << c.vector.y << " @" << c.rotation;
        EXPECT_EQ(rotated.x, c.rotated.x) << c.rotation;
        EXPECT_EQ(rotated.y, c.rotated.y) << c.rotation;
        EXPECT_EQ(rotated.z, c.rotated.z) << c.rotation;
    }
}

TEST(AimControlTilt, AnUnknownRotationReusesTheLastRotatedVector) {
    AimControl aim;
    TiltVector rotated{0, 0, 0};
    aim.setAngle(30);
    aim.applyTilt({1, 2, 0}, 45, rotated);
    // The zero vector still sets an angle, replacing the 30 from before.
    EXPECT_EQ(aim.getAngle(), 0.0f) << "nothing rotated yet: (0, 0, 0)";

    aim.applyTilt({1, 2, 0}, 0, rotated);
    // (5, -1) is ignored: the angle comes from the (1, 2) left in rotated by the previous call.
    aim.applyTilt({5, -1, 0}, 45, rotated);
    EXPECT_EQ(aim.getAngle(), -26.5650558f);
    EXPECT_EQ(rotated.x, 1.0f);
    EXPECT_EQ(rotated.y, 2.0f);
}

TEST(AimControlTilt, TheSameVectorMayBeInputAndOutput) {
    AimControl aim;
    TiltVector shared{1, 2, 0};
    // Both inputs must be read before either output is written. Storing x = -2 first would make y
    // come out as -2 instead of 1.
    aim.applyTilt(shared, 90, shared);
    EXPECT_EQ(shared.x, -2.0f);
    EXPECT_EQ(shared.y, 1.0f);
    EXPECT_EQ(aim.getAngle(), 63.4349632f);
}

TEST(AimControlTilt, ANonFiniteRatioKeepsTheAngle) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        TiltVector vector;
        float angle;
    };
    // Only a NaN ratio keeps the 12, and inf / inf is one. inf / 1 is infinite and ends at the -80
    // limit, while 1 / inf is 0 and aims straight up.
    const std::vector<Case> cases = {
        {{nan, 1, 0}, 12},  {{1, nan, 0}, 12}, {{inf, inf, 0}, 12},
        {{inf, 1, 0}, -80}, {{1, inf, 0}, 0},
    };
    for (const Case& c : cases) {
        AimControl aim;
        aim.setAngle(12);
        TiltVector rotated{0, 0, 0};
        aim.applyTilt(c.vector, 0, rotated);
        EXPECT_EQ(aim.getAngle(), c.angle) << c.vector.x << "," << c.vector.y;
    }
}

} // namespace
