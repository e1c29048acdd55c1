/*
 * Moves the margin by a fixed step per wake-up: up 180 or down 20.
 */
#include "emulator/WakeMargin.h"

#include <algorithm>

namespace emulator {

void WakeMargin::wokeLate(std::int64_t lateMicroseconds) {
    const std::int64_t step = lateMicroseconds > margin ? kRise : -kRise / 9;
    margin = std::clamp(margin + step, kLeast, kMost);
}

} // namespace emulator
