// The C runtime's sin, cos and atan, the same to the bit on every host. The host C libraries round
// some results differently from one another (one is off by an ulp where another is not), and the
// game steers and draws with these, so a browser build would drift from the native one. Here each
// is evaluated in double-double arithmetic (about 106 bits, with nothing but IEEE additions,
// multiplications, divisions and square roots, which every host rounds alike) and then rounded
// once, which gives the correctly rounded result in all but astronomically rare cases: the angle
// is reduced to within about pi/4 of a quarter turn and its sine or cosine summed by Horner's rule
// over a fixed number of Taylor terms with precomputed coefficients, enough for 112 bits (the
// smallest terms in plain double arithmetic); atan halves its angle twice and does the same
// with its series.
//
// No math header is included: these definitions are the declarations' own (and the host's
// headers would declare them with noexcept and attributes of their own).
#include "coredll/crt/AngleReduction.h"
#include "coredll/crt/DoubleDouble.h"

namespace coredll {
namespace {

bool isNan(double x) {
    return x != x;
}

bool isInfinite(double x) {
    return magnitude(x) > 1.7976931348623157e308;
}

// A Taylor series' coefficients, each term's from the one before by one double-double division
// (exact double divisors), so every compiler computes the same table.
template <int kTerms> struct Coefficients { DoubleDouble value[kTerms]; };

// (-1)^n / (2n + first)!: first 1 gives the sine's, first 0 the cosine's.
template <int kTerms> constexpr Coefficients<kTerms> factorialCoefficients(int first) {
    Coefficients<kTerms> table{};
    DoubleDouble c{1.0, 0.0};
    for (int n = 1; n <= first; ++n) {
        c = c / DoubleDouble{static_cast<double>(n), 0.0};
    }
    table.value[0] = c;
    for (int n = 1; n < kTerms; ++n) {
        double m = 2.0 * n + first;
        c = -(c / DoubleDouble{(m - 1.0) * m, 0.0});
        table.value[n] = c;
    }
    return table;
}

// (-1)^n / (2n + 1), the arctangent's.
template <int kTerms> constexpr Coefficients<kTerms> oddReciprocals() {
    Coefficients<kTerms> table{};
    for (int n = 0; n < kTerms; ++n) {
        DoubleDouble c = DoubleDouble{1.0, 0.0} / DoubleDouble{2.0 * n + 1.0, 0.0};
        table.value[n] = n % 2 == 0 ? c : -c;
    }
    return table;
}

// How far a series is summed: its first exactTerms in double-double, the rest (together below
// 2^-62 of the sum, so a double's rounding there stays under 2^-112) in plain double arithmetic.
struct Truncation {
    int terms, exactTerms;
};

// Terms needed for 112 bits: for |r| <= kNearRange (pi/4 and the reduction's slack), and for the
// wider remainders of huge angles (|r| < 1.5, where cos r is still above 0.07).
constexpr double kNearRange = 0.79;
constexpr Truncation kNearSine{14, 9}, kNearCosine{15, 10};
constexpr Truncation kWideSine{17, 12}, kWideCosine{18, 13};
constexpr Coefficients<kWideSine.terms> kSine = factorialCoefficients<kWideSine.terms>(1);
constexpr Coefficients<kWideCosine.terms> kCosine = factorialCoefficients<kWideCosine.terms>(0);

// c[0] + c[1] x + ... + c[terms - 1] x^(terms - 1) by Horner's rule, for series whose every
// partial sum times x stays well below the coefficient it is added to.
DoubleDouble horner(const DoubleDouble* c, Truncation truncation, DoubleDouble x) {
    double tail = c[truncation.terms - 1].hi;
    for (int n = truncation.terms - 2; n >= truncation.exactTerms; --n) {
        tail = tail * x.hi + c[n].hi;
    }
    DoubleDouble sum{tail, 0.0};
    for (int n = truncation.exactTerms - 1; n >= 0; --n) {
        sum = addSmaller(c[n], sum * x);
    }
    return sum;
}

DoubleDouble sinSeries(DoubleDouble r) {
    return r * horner(kSine.value, magnitude(r.hi) <= kNearRange ? kNearSine : kWideSine, r * r);
}

DoubleDouble cosSeries(DoubleDouble r) {
    return horner(kCosine.value, magnitude(r.hi) <= kNearRange ? kNearCosine : kWideCosine, r * r);
}

double rounded(DoubleDouble value, bool negate) {
    return negate ? -(value.hi + value.lo) : value.hi + value.lo;
}

// The sine of quadrant * pi/2 + r.
double quadrantSine(DoubleDouble r, int quadrant) {
    return rounded(quadrant % 2 == 0 ? sinSeries(r) : cosSeries(r), quadrant >= 2);
}

// Below this atan x rounds to x itself (x^3/3 is under half its last bit), and the squares of the
// series would underflow.
constexpr double kTinyArctangent = 0x1p-27;
// Above this pi/2 - 1/x rounds to pi/2 itself; and from 2^997 on, 1/x's products would overflow
// in their splitting and give NaN.
constexpr double kHugeArctangent = 0x1p+60;

// Two halvings of the angle, atan t = 2 atan(t / (1 + sqrt(1 + t^2))), bring |t| <= 1 down to
// tan(pi/16) < 0.19891, where 23 terms give 112 bits (a third halving would cost more than the
// seven terms it saves).
constexpr Truncation kArctangentSeries{23, 13};
constexpr Coefficients<kArctangentSeries.terms> kArctangent =
    oddReciprocals<kArctangentSeries.terms>();

// atan t from t = tan(angle / 2), 0 <= t <= tan(pi/8): the second halving, then the series.
DoubleDouble atanFromHalfAngle(DoubleDouble t) {
    DoubleDouble one{1.0, 0.0};
    t = t / (one + squareRoot(one + t * t));
    DoubleDouble series = t * horner(kArctangent.value, kArctangentSeries, t * t);
    return series * DoubleDouble{4.0, 0.0};
}

// atan a for 2^-27 <= a <= 2^60. Above 1 it is pi/2 - atan(1/a), and the first halving of 1/a is
// 1 / (a + sqrt(a^2 + 1)): one division for both.
DoubleDouble positiveArctangent(double a) {
    DoubleDouble one{1.0, 0.0}, x{a, 0.0};
    if (a <= 1.0) {
        return atanFromHalfAngle(x / (one + squareRoot(one + x * x)));
    }
    return kHalfPi - atanFromHalfAngle(one / (x + squareRoot(x * x + one)));
}

} // namespace
} // namespace coredll

using coredll::DoubleDouble;

extern "C" double sin(double x) {
    if (coredll::isNan(x) || coredll::isInfinite(x)) {
        return x - x; // NaN, as for every such argument
    }
    if (x == 0.0) {
        return x; // keeps the zero's sign
    }
    int quadrant = 0;
    DoubleDouble r = coredll::reduce(x, quadrant);
    return coredll::quadrantSine(r, quadrant);
}

extern "C" double cos(double x) {
    if (coredll::isNan(x) || coredll::isInfinite(x)) {
        return x - x;
    }
    int quadrant = 0;
    DoubleDouble r = coredll::reduce(x, quadrant);
    return coredll::quadrantSine(r, (quadrant + 1) % 4);
}

// Compilers may fuse a sin and a cos of one argument into this call; the reduction is shared.
extern "C" void sincos(double x, double* sine, double* cosine) {
    if (coredll::isNan(x) || coredll::isInfinite(x)) {
        *sine = *cosine = x - x;
        return;
    }
    int quadrant = 0;
    DoubleDouble r = coredll::reduce(x, quadrant);
    *sine = x == 0.0 ? x : coredll::quadrantSine(r, quadrant);
    *cosine = coredll::quadrantSine(r, (quadrant + 1) % 4);
}

extern "C" double atan(double x) {
    if (coredll::isNan(x) || x == 0.0) {
        return x + x; // NaN stays NaN; a zero keeps its sign
    }
    double a = coredll::magnitude(x);
    if (a < coredll::kTinyArctangent) {
        return x;
    }
    DoubleDouble result =
        a > coredll::kHugeArctangent ? coredll::kHalfPi : coredll::positiveArctangent(a);
    return coredll::rounded(result, x < 0.0);
}
