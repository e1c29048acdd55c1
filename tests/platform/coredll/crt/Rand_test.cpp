// rand and srand as the device's C runtime has them, whatever C library the host links.
#include "tests/support/DeviceRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace {

using testing_support::deviceRandomDraws;

std::vector<int> draws(int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(std::rand());
    }
    return values;
}

TEST(Rand, TheReferenceGivesTheDevicesFirstDrawsForSeedOne) {
    EXPECT_EQ(deviceRandomDraws(1, 5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(Rand, DrawsTheDeviceSequenceFromAnySeedWithinFifteenBits) {
    for (std::uint32_t seed : {1u, 0u, 12345u, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        const std::vector<int> drawn = draws(2000);
        EXPECT_EQ(drawn, deviceRandomDraws(seed, 2000));
        for (int value : drawn) {
            ASSERT_TRUE(value >= 0 && value <= 32767) << value;
        }
        std::srand(seed);
        EXPECT_EQ(std::rand(), drawn[0]) << "seeding again starts over";
    }
}

// A thread that never seeds draws as if seeded with 1, and draws on its own sequence.
TEST(Rand, ANeverSeededThreadDrawsAsSeededWithOne) {
    std::srand(99);
    const int first = std::rand();
    std::vector<int> drawnElsewhere;
    std::thread([&] { drawnElsewhere = draws(5); }).join();
    EXPECT_EQ(drawnElsewhere, deviceRandomDraws(1, 5));
    EXPECT_EQ(std::rand(), deviceRandomDraws(99, 2)[1]);
    EXPECT_EQ(first, deviceRandomDraws(99, 1)[0]);
}

} // namespace
