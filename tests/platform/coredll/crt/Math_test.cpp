// coredll's sin, cos and atan: the correctly rounded result, whichever C library the host has.
// The reference is the host's long double function, whose extra bits decide the rounding except
// where the true value lies next to a midpoint between two doubles (those points are skipped).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

namespace {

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
            if (!std::isfinite(any))
                continue;
            double angle = std::fmod(any, 1.3963f);
            double wide = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                     static_cast<int>(random() % 60) - 20);
            for (double x : {angle, static_cast<double>(any), wide}) {
                double expected = roundedReference(f.reference, x);
                if (std::isnan(expected) || std::fabs(x) >= f.largest)
                    continue;
                ++checked;
                ASSERT_EQ(f.function(x), expected) << f.name << "(" << std::hexfloat << x << ")";
            }
        }
        EXPECT_GT(checked, 250000) << f.name;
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
    EXPECT_EQ(std::atan(inf), 0x1.921fb54442d18p+0);
    EXPECT_EQ(std::atan(-inf), -0x1.921fb54442d18p+0);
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
