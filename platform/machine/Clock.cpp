/*
 * Keeps one process-wide time source that either returns a counter moved by advanceVirtualClock or
 * measures the host's steady clock from a stored start point. A mode switch restarts both, so
 * readings from before and after it cannot be compared.
 */
#include "Clock.h"

#include <chrono>

namespace machine {
namespace {

ClockMode mode = ClockMode::Virtual;
std::int64_t virtualNow = 0;
std::chrono::steady_clock::time_point realStart = std::chrono::steady_clock::now();

} // namespace

void setClockMode(ClockMode newMode) {
    mode = newMode;
    resetClock();
}

ClockMode clockMode() {
    return mode;
}

std::int64_t nowMicroseconds() {
    if (mode == ClockMode::Virtual) {
        return virtualNow;
    }
    auto elapsed = std::chrono::steady_clock::now() - realStart;
    return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
}

std::int64_t nowMilliseconds() {
    return nowMicroseconds() / 1000;
}

void advanceVirtualClock(std::int64_t microseconds) {
    // Zero and negative steps are dropped, so virtual time goes back only through a reset.
    if (mode == ClockMode::Virtual && microseconds > 0) {
        virtualNow += microseconds;
    }
}

void resetClock() {
    virtualNow = 0;
    realStart = std::chrono::steady_clock::now();
}

} // namespace machine
