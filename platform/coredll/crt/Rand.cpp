// The device C runtime's random numbers, so that every host draws the device's sequence: a linear
// congruential generator modulo 2^32 whose draws are bits 16..30 of each new state (0..32767).
// rand and srand share this one object, so a static link that takes either from here never pulls
// in the host C library's pair, whose state would be another.
#include <cstdint>

namespace {

// Never seeded draws as seeded with 1. One sequence per thread, so that no thread disturbs the
// draws of another.
thread_local std::uint32_t state = 1;

} // namespace

extern "C" void srand(unsigned int seed) {
    state = seed;
}

extern "C" int rand() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}
