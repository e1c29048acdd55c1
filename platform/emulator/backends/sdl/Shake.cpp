/*
 * Computes a signed pixel offset from the time since the last start; each call works from now
 * alone, so skipped frames do no harm.
 */
#include "Shake.h"

namespace emulator::sdl {
namespace {

constexpr std::int64_t kSwingMicroseconds = 20000; // one side, then the other

} // namespace

void Shake::start(std::int64_t now) {
    startedAt = now;
}

bool Shake::active(std::int64_t now) const {
    return now >= startedAt && now - startedAt < kDurationMicroseconds;
}

int Shake::offset(std::int64_t now, int amplitude) const {
    if (!active(now)) {
        return 0;
    }
    std::int64_t elapsed = now - startedAt;
    std::int64_t left = kDurationMicroseconds - elapsed;
    // With amplitude 8 and 40000 elapsed: 8 * 120000 / 160000 + 1 = 7, on the positive side since
    // 40000 / 20000 is even.
    std::int64_t size = static_cast<std::int64_t>(amplitude) * left / kDurationMicroseconds + 1;
    return (elapsed / kSwingMicroseconds) % 2 == 0 ? static_cast<int>(size)
                                                   : -static_cast<int>(size);
}

} // namespace emulator::sdl
