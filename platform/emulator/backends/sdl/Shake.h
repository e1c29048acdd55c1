// Without a vibration motor a haptic pulse shows as a short side-to-side shake of the screen image.
#pragma once

#include <cstdint>

namespace emulator::sdl {

class Shake {
  public:
    // Starts (or restarts) a shake at time now, in microseconds.
    void start(std::int64_t now);
    bool active(std::int64_t now) const;
    // The horizontal offset at time now: amplitude pixels at first, fading to 0, alternating side.
    int offset(std::int64_t now, int amplitude) const;

    static constexpr std::int64_t kDurationMicroseconds = 160000;

  private:
    std::int64_t startedAt = -kDurationMicroseconds;
};

} // namespace emulator::sdl
