// Float-to-integer conversions of the rendering: truncation toward zero like the device's
// compiler, but defined for every input. A position far outside the board, or one that is not a
// number at all, must not be undefined behaviour, so values beyond the 32-bit range saturate and
// NaN gives 0. Sums of such values saturate too.
#pragma once

#include <cstdint>
#include <limits>

inline std::int32_t truncateToInt(float value) {
    if (value != value) {
        return 0;
    }
    // 2^31 is exact in float; every float below it and above -2^31 - 1 converts as is.
    if (value >= 2147483648.0f) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < -2147483648.0f) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

inline std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (sum < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(sum);
}
