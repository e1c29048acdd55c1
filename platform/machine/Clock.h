// The handheld's clock. Headless runs use a virtual clock that moves only when the emulator
// advances it, so a scripted session is deterministic; windowed runs read the host's monotonic
// clock.
#pragma once

#include <cstdint>

namespace machine {

enum class ClockMode { Virtual, Real };

void setClockMode(ClockMode mode);
ClockMode clockMode();

// Microseconds since the clock was started (or last reset).
std::int64_t nowMicroseconds();
std::int64_t nowMilliseconds();

// Moves the virtual clock forward; ignored in real mode.
void advanceVirtualClock(std::int64_t microseconds);

// Back to zero, in the current mode.
void resetClock();

} // namespace machine
