// Strict number parsing for options and script lines: the whole text must be the number.
#pragma once

#include <cstdint>
#include <string_view>

namespace emulator {

// A decimal integer in [minimum, maximum]; false for anything else (sign, spaces, overflow...).
bool parseInteger(std::string_view text, std::int64_t minimum, std::int64_t maximum,
                  std::int64_t& value);

// A decimal floating-point number; inf and nan are accepted, as a broken sensor may report them.
bool parseFloat(std::string_view text, float& value);

// The display rotations the device knows: 0, 90, 180, 270.
bool isRotationAngle(std::int64_t degrees);

} // namespace emulator
