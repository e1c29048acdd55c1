// An angle as a whole number of quarter turns and a remainder of at most about pi/4, for the C
// runtime's sin and cos.
#pragma once

#include "coredll/crt/DoubleDouble.h"

namespace coredll {

// pi/2 in three parts (about 119 bits), and as a double-double.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
constexpr DoubleDouble kHalfPi{0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// Up to 2^20 radians the reduction below keeps the full precision; up to 2^52 about an ulp. Beyond
// that every double is a whole number and the angle means nothing any more: its exact remainder
// after whole turns of the double nearest 2 pi stands in, the same on every host.
constexpr double kLargestReduced = 0x1p+52;
constexpr double kDoubleTwoPi = 0x1.921fb54442d18p+2;

// x = quadrant * pi/2 + r. The products are exact, so only the third part's truncation and the
// sums round. Up to 2^20 radians |r| <= pi/4 + 2^-30; beyond, the rounded x * 2/pi may pick a
// neighbouring quadrant, and |r| stays below 1.5.
inline DoubleDouble reduce(double x, int& quadrant) {
    if (magnitude(x) >= kLargestReduced) {
        x = __builtin_fmod(x, kDoubleTwoPi);
    }
    double k = __builtin_floor(x * kTwoOverPi + 0.5);
    DoubleDouble r = DoubleDouble{x, 0.0} - twoProduct(k, kHalfPi1);
    r = r - twoProduct(k, kHalfPi2);
    r = r - twoProduct(k, kHalfPi3);
    quadrant = static_cast<int>(k - 4.0 * __builtin_floor(k * 0.25));
    return r;
}

} // namespace coredll
