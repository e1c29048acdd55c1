// The device C runtime's generator written out from its definition, for tests that check the
// colour sequence: state = state * 214013 + 2531011 modulo 2^32, each draw bits 16..30 of the new
// state. It shares nothing with the library's rand, so it can tell whether the program draws the
// device's sequence.
#pragma once

#include <cstdint>
#include <vector>

namespace testing_support {

// The first count draws after seeding with seed (a never-seeded generator counts as seed 1).
inline std::vector<int> deviceRandomDraws(std::uint32_t seed, int count) {
    std::vector<int> draws;
    std::uint32_t state = seed;
    for (int i = 0; i < count; ++i) {
        state = state * 214013u + 2531011u;
        draws.push_back(static_cast<int>((state >> 16) & 0x7FFFu));
    }
    return draws;
}

} // namespace testing_support
