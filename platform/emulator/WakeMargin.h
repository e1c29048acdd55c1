// How long before a frame is due a backend should have a sleeping program woken, when the host's
// wake-ups come late by an amount that varies with the machine's load: it then watches the clock
// for the rest, so that the frame starts on time unless the wake-up came later than the margin.
//
// The margin follows the 90th percentile of the lateness it is told of: each wake-up later than
// the margin raises it by kRise, each other lowers it by kRise / 9, which balances where one in
// ten comes later. It stays between kLeast and kMost, so that one long stall costs little and a
// machine that grows slower is followed within a second or so.
#pragma once

#include <cstdint>

namespace emulator {

class WakeMargin {
  public:
    static constexpr std::int64_t kLeast = 100; // microseconds
    static constexpr std::int64_t kMost = 8000;
    static constexpr std::int64_t kRise = 180;

    std::int64_t microseconds() const { return margin; }
    // A wake-up asked for margin microseconds before the due time came this late after it was
    // asked for (negative: early).
    void wokeLate(std::int64_t lateMicroseconds);

  private:
    std::int64_t margin = kLeast;
};

} // namespace emulator
