// Input scripts made from a seed: a long session of aiming, firing, tapping, tilting (now and
// then with broken sensor values), rotating, the About box and switching away, the same script
// for the same seed on every machine. Nothing in it ends the program.
#pragma once

#include <cstdint>
#include <string>

namespace scenario {

std::string randomScript(std::uint64_t seed, std::int64_t frames);

// A dense level (testing_support::denseLevel) of that many rows, its colours drawn from the seed.
std::string denseLevel(std::uint64_t seed, int rows);

} // namespace scenario
