// coredll's sin, cos and atan: the correctly rounded result, whichever C library the host has.
// The reference is the host's long double function, whose extra bits decide the rounding except
// where the true value lies next to a midpoint between two doubles (those points are skipped).
// And the same bits as the plain term-by-term series that the functions were first written as.
#include "coredll/crt/AngleReduction.h"
#include "coredll/crt/DoubleDouble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>

// The functions as they were first written: each Taylor series summed term by term, every term the
// one before divided by a double-double, until it no longer reaches the last bits. Slow, plainly
// right, and the standard that the product's Horner evaluation must meet to the bit.
namespace {
namespace reference {

using coredll::DoubleDouble;
using coredll::magnitude;

constexpr double kNegligible = 0x1p-110;
constexpr int kMostTerms = 40;

DoubleDouble sinSeries(DoubleDouble r) {
    DoubleDouble square = r * r, term = r, sum = r;
    for (int n = 1; n < kMostTerms; ++n) {
        term = -(term * square) / DoubleDouble{(2.0 * n) * (2.0 * n + 1.0), 0.0};
        sum = sum + term;
        if (magnitude(term.hi) <= kNegligible * magnitude(sum.hi)) {
            break;
        }
    }
    return sum;
}

DoubleDouble cosSeries(DoubleDouble r) {
    DoubleDouble square = r * r, term{1.0, 0.0}, sum{1.0, 0.0};
    for (int n = 1; n < kMostTerms; ++n) {
        term = -(term * square) / DoubleDouble{(2.0 * n - 1.0) * (2.0 * n), 0.0};
        sum = sum + term;
        if (magnitude(term.hi) <= kNegligible) {
            break;
        }
    }
    return sum;
}

// sin (cosine false) or cos (cosine true) of a finite x; NaN and infinities are the product's.
double sineOrCosine(double x, bool cosine) {
    if (x == 0.0 && !cosine) {
        return x;
    }
    int quadrant = 0;
    DoubleDouble r = coredll::reduce(x, quadrant);
    if (cosine) {
        quadrant = (quadrant + 1) % 4;
    }
    DoubleDouble value = quadrant % 2 == 0 ? sinSeries(r) : cosSeries(r);
    return quadrant >= 2 ? -(value.hi + value.lo) : value.hi + value.lo;
}

DoubleDouble atanOfUnitRange(DoubleDouble t) {
    constexpr int kHalvings = 3;
    DoubleDouble one{1.0, 0.0};
    for (int i = 0; i < kHalvings; ++i) {
        t = t / (one + coredll::squareRoot(one + t * t));
    }
    DoubleDouble square = t * t, power = t, sum = t;
    for (int n = 1; n < kMostTerms; ++n) {
        power = -(power * square);
        DoubleDouble term = power / DoubleDouble{2.0 * n + 1.0, 0.0};
        sum = sum + term;
        if (magnitude(term.hi) <= kNegligible * magnitude(sum.hi)) {
            break;
        }
    }
    return sum * DoubleDouble{static_cast<double>(1 << kHalvings), 0.0};
}

// atan of an x from 2^-27 to 2^990 in magnitude (from 2^997 on, its 1/x overflows to NaN).
double atan(double x) {
    double a = magnitude(x);
    DoubleDouble result =
        a > 1.0 ? coredll::kHalfPi - atanOfUnitRange(DoubleDouble{1.0, 0.0} / DoubleDouble{a, 0.0})
                : atanOfUnitRange(DoubleDouble{a, 0.0});
    double rounded = result.hi + result.lo;
    return x < 0.0 ? -rounded : rounded;
}

} // namespace reference

using Function = double (*)(double);
using Reference = long double (*)(long double);

// The reference's double, or NaN when its rounding is too close to call.
double roundedReference(Reference reference, double x) {
    long double exact = reference(x);
    double rounded = static_cast<double>(exact);
    long double below = std::nextafter(rounded, -INFINITY);
    long double above = std::nextafter(rounded, INFINITY);
    long double ulp = above - rounded;
    bool nearMidpoint = std::fabs(exact - (rounded + above) / 2) < ulp / 1024 ||
                        std::fabs(exact - (rounded + below) / 2) < ulp / 1024;
    return nearMidpoint ? NAN : rounded;
}

struct Named {
    const char* name;
    Function function;
    Reference reference;
    double largest; // beyond, no rounding is promised
};

// Past 2^52 radians every double is a whole number of radians and its sine means nothing.
const Named kFunctions[] = {
    {"sin", [](double x) { return std::sin(x); }, [](long double x) { return sinl(x); }, 0x1p52},
    {"cos", [](double x) { return std::cos(x); }, [](long double x) { return cosl(x); }, 0x1p52},
    {"atan", [](double x) { return std::atan(x); }, [](long double x) { return atanl(x); },
     INFINITY},
};

// Every float that the game turns into an angle lies within 80 degrees; tilt ratios can be any
// float; and a program may hand the runtime any double.
TEST(Math, RoundsCorrectlyOverTheGamesAnglesAndBeyond) {
    std::mt19937_64 random(18);
    for (const Named& f : kFunctions) {
        int checked = 0;
        for (int i = 0; i < 100000; ++i) {
            std::uint32_t bits = static_cast<std::uint32_t>(random());
            float any = 0;
            std::memcpy(&any, &bits, sizeof any);
            if (!std::isfinite(any)) {
                continue;
            }
            double angle = std::fmod(any, 1.3963f);
            double wide = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                     static_cast<int>(random() % 60) - 20);
            for (double x : {angle, static_cast<double>(any), wide}) {
                double expected = roundedReference(f.reference, x);
                if (std::isnan(expected) || std::fabs(x) >= f.largest) {
                    continue;
                }
                ++checked;
                ASSERT_EQ(f.function(x), expected) << f.name << "(" << std::hexfloat << x << ")";
            }
        }
        EXPECT_GT(checked, 250000) << f.name;
    }
}

std::uint64_t bitsOf(double x) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// Each source draws one argument at a time.
using Source = std::function<double(std::mt19937_64&)>;

double uniform(std::mt19937_64& random, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
}

// Any magnitude from 2^low to 2^high, either sign.
double anyScale(std::mt19937_64& random, int low, int high) {
    int exponent = low + static_cast<int>(random() % static_cast<unsigned>(high - low));
    return std::ldexp(uniform(random, -1.0, 1.0), exponent);
}

const std::pair<const char*, Source> kAngleSources[] = {
    {"[-8, 8]", [](std::mt19937_64& r) { return uniform(r, -8.0, 8.0); }},
    {"[-2^20, 2^20]", [](std::mt19937_64& r) { return uniform(r, -0x1p20, 0x1p20); }},
    // Where the remainder is tiny and the reduction's last bits count.
    {"near k pi/2",
     [](std::mt19937_64& r) {
         double k = std::floor(uniform(r, -1e6, 1e6));
         return k * 0x1.921fb54442d18p+0 + anyScale(r, -60, -1);
     }},
    // The aim: a float angle from the arctangent of a float tilt ratio, within a quarter turn.
    {"aim angles",
     [](std::mt19937_64& r) {
         float ratio = static_cast<float>(uniform(r, -1.0, 1.0) / uniform(r, 0.001, 1.0));
         return static_cast<double>(static_cast<float>(-std::atan(static_cast<double>(ratio))));
     }},
    {"tiny", [](std::mt19937_64& r) { return anyScale(r, -1074, -20); }},
    {"huge", [](std::mt19937_64& r) { return anyScale(r, 20, 1024); }},
};

const std::pair<const char*, Source> kRatioSources[] = {
    {"[-1e6, 1e6]", [](std::mt19937_64& r) { return uniform(r, -1e6, 1e6); }},
    {"near +-1", [](std::mt19937_64& r) { return (r() % 2 ? 1.0 : -1.0) + anyScale(r, -60, -1); }},
    {"[-1, 1]", [](std::mt19937_64& r) { return uniform(r, -1.0, 1.0); }},
    // The series reference's 1/x overflows from 2^997 on.
    {"any scale", [](std::mt19937_64& r) { return anyScale(r, -26, 990); }},
};

constexpr int kArgumentsPerSource = 300000;

TEST(Math, GivesTheSeriesReferencesBitsOverMillionsOfArguments) {
    std::mt19937_64 random(15);
    for (const auto& [name, next] : kAngleSources) {
        for (int i = 0; i < kArgumentsPerSource; ++i) {
            double x = next(random);
            double sine = 0, cosine = 0;
            ::sincos(x, &sine, &cosine);
            std::uint64_t expectedSine = bitsOf(reference::sineOrCosine(x, false));
            std::uint64_t expectedCosine = bitsOf(reference::sineOrCosine(x, true));
            ASSERT_EQ(bitsOf(std::sin(x)), expectedSine) << name << " sin " << std::hexfloat << x;
            ASSERT_EQ(bitsOf(std::cos(x)), expectedCosine) << name << " cos " << std::hexfloat << x;
            ASSERT_EQ(bitsOf(sine), expectedSine) << name << " sincos " << std::hexfloat << x;
            ASSERT_EQ(bitsOf(cosine), expectedCosine) << name << " sincos " << std::hexfloat << x;
        }
    }
    for (const auto& [name, next] : kRatioSources) {
        for (int i = 0; i < kArgumentsPerSource; ++i) {
            double x = next(random);
            if (std::fabs(x) < 0x1p-27 || !std::isfinite(x)) {
                continue; // atan returns these before any series
            }
            ASSERT_EQ(bitsOf(std::atan(x)), bitsOf(reference::atan(x)))
                << name << " atan " << std::hexfloat << x;
        }
    }
}

TEST(Math, KeepsTheC99SpecialValues) {
    const double inf = INFINITY;
    EXPECT_TRUE(std::signbit(std::sin(-0.0)) && std::sin(-0.0) == 0.0);
    EXPECT_EQ(std::cos(-0.0), 1.0);
    EXPECT_TRUE(std::signbit(std::atan(-0.0)) && std::atan(-0.0) == 0.0);
    for (double x : {inf, -inf, static_cast<double>(NAN)}) {
        EXPECT_TRUE(std::isnan(std::sin(x))) << x;
        EXPECT_TRUE(std::isnan(std::cos(x))) << x;
    }
    EXPECT_TRUE(std::isnan(std::atan(NAN)));
    for (double x : {inf, 0x1p+61, 1e300, 1.7976931348623157e308}) {
        EXPECT_EQ(std::atan(x), 0x1.921fb54442d18p+0) << x;
        EXPECT_EQ(std::atan(-x), -0x1.921fb54442d18p+0) << x;
    }
    // The tiniest arguments come back as they are, subnormals included.
    for (double x : {1e-310, -4.9e-324, 0x1p-40}) {
        EXPECT_EQ(std::sin(x), x);
        EXPECT_EQ(std::atan(x), x);
    }
    // Huge angles still give a sine and a cosine, not NaN.
    for (double x : {1e300, -1e300, 0x1p+60}) {
        EXPECT_LE(std::fabs(std::sin(x)), 1.0) << x;
        EXPECT_LE(std::fabs(std::cos(x)), 1.0) << x;
    }
}

} // namespace
