// The C runtime's sin, cos, sincos and atan per call, on the game's own arguments: aim angles
// within +-pi/2 and tilt ratios. Checks first that the calls reach coredll's functions, not the
// host's C library.
#include "bench/RatioReport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kArguments = 1024;

std::vector<double> uniformArguments(double low, double high) {
    std::mt19937_64 random(15);
    std::uniform_real_distribution<double> distribution(low, high);
    std::vector<double> arguments(kArguments);
    for (double& x : arguments) {
        x = distribution(random);
    }
    return arguments;
}

const std::vector<double> kAngles = uniformArguments(-1.5707963267948966, 1.5707963267948966);
const std::vector<double> kRatios = uniformArguments(-20.0, 20.0);

template <double (*kFunction)(double)>
void perCall(benchmark::State& state, const std::vector<double>& arguments) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kFunction(arguments[i]));
        i = (i + 1) % arguments.size();
    }
}

double sine(double x) {
    return std::sin(x);
}
double cosine(double x) {
    return std::cos(x);
}
double arctangent(double x) {
    return std::atan(x);
}
// Both of one angle, as the aim marks take them (compilers fuse the pair into sincos).
double sineAndCosine(double x) {
    return std::sin(x) + std::cos(x);
}

// coredll reduces angles from 2^52 up by the double nearest 2 pi; the host's libraries by pi
// itself.
bool reachesCoredll() {
    volatile double huge = 1e300;
    return std::sin(huge) == std::sin(std::fmod(huge, 0x1.921fb54442d18p+2));
}

} // namespace

int main(int argc, char** argv) {
    if (!reachesCoredll()) {
        std::fprintf(stderr, "sin is not coredll's: the figures would be the host's\n");
        return 1;
    }
    benchmark::RegisterBenchmark("sin", perCall<sine>, std::cref(kAngles));
    benchmark::RegisterBenchmark("cos", perCall<cosine>, std::cref(kAngles));
    benchmark::RegisterBenchmark("sin+cos", perCall<sineAndCosine>, std::cref(kAngles));
    benchmark::RegisterBenchmark("atan", perCall<arctangent>, std::cref(kRatios));
    return runBenchmarksWithRatios(argc, argv, {},
                                   {{"sin per call", "sin", 250e-9},
                                    {"sin+cos per angle", "sin+cos", 450e-9},
                                    {"atan per call", "atan", 600e-9}});
}
