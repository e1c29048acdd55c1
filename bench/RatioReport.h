// Runs the registered benchmarks as usual, then prints one line per ratio of two of them (medians
// over the repetitions, or the single run), with the target it is held against, and one line per
// limit on a single benchmark's time.
#pragma once

#include <string>
#include <vector>

struct BenchRatio {
    std::string label;
    std::string measured; // benchmark names as registered
    std::string baseline;
    double target; // the ratio must not exceed this
};

struct BenchLimit {
    std::string label;
    std::string measured;
    double seconds; // the median must not exceed this
};

int runBenchmarksWithRatios(int argc, char** argv, const std::vector<BenchRatio>& ratios,
                            const std::vector<BenchLimit>& limits = {});
