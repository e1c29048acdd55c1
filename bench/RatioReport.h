// Runs the registered benchmarks as usual, then prints one line per ratio of two of them (medians
// over the repetitions, or the single run), with the target it is held against.
#pragma once

#include <string>
#include <vector>

struct BenchRatio {
    std::string label;
    std::string measured; // benchmark names as registered
    std::string baseline;
    double target; // the ratio must not exceed this
};

int runBenchmarksWithRatios(int argc, char** argv, const std::vector<BenchRatio>& ratios);
