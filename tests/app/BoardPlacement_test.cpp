/*
 * Checks how the square board is centred in the client area and how the screen rotation is read
 * from the registry. Both tests set up global state first, clientRect or a registry value, and
 * then call the code that reads it.
 */
#include "app/BoardPlacement.h"

#include "app/ShellState.h"
#include "coredll/registry/Registry.h"
#include "coredll/user/Reset.h"

#include <gtest/gtest.h>

namespace {

TEST(BoardPlacement, CentresTheSquareAlongTheLongerSide) {
    struct Case {
        LONG width, height, side, x, y;
    };
    // The side is the shorter dimension and half the remainder becomes the offset, rounded down:
    // 269 - 240 = 29 gives 14, and 320 - 188 = 132 gives 66.
    const Case cases[] = {
        {240, 268, 240, 0, 14}, {240, 269, 240, 0, 14}, {320, 240, 240, 40, 0},
        {320, 188, 188, 66, 0}, {240, 240, 240, 0, 0},  {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        clientRect = {0, 0, c.width, c.height};
        ComputeBoardOffset();
        EXPECT_EQ(BoardSideFor(clientRect), c.side) << c.width << "x" << c.height;
        EXPECT_EQ(boardOffset.x, c.x) << c.width << "x" << c.height;
        EXPECT_EQ(boardOffset.y, c.y) << c.width << "x" << c.height;
    }
}

TEST(BoardPlacement, TheRotationAngleIsZeroUnlessAFourByteValueIsThere) {
    struct Case {
        std::vector<BYTE> value; // empty: no value at all
        int angle;
    };
    // Bytes are little-endian: 0x0E, 0x01 reads as 0x010E, which is 270.
    const Case cases[] = {
        {{90, 0, 0, 0}, 90},
        {{0x0E, 0x01, 0, 0}, 270},
        {{90, 0}, 90},                 // a shorter value fills the low bytes
        {{1, 2, 3, 4, 5, 6, 7, 8}, 0}, // too long to read
        {{}, 0},
    };
    for (const Case& c : cases) {
        coredll::resetWindowSystem();
        if (!c.value.empty()) {
            coredll::setRegistryValue(HKEY_LOCAL_MACHINE, u"System\\GDI\\Rotation", u"Angle",
                                      REG_BINARY, c.value);
        }
        EXPECT_EQ(ReadRotationAngle(), c.angle) << c.value.size() << " bytes";
    }
    coredll::resetWindowSystem();
}

} // namespace
