/*
 * Runs the registered benchmarks through a reporter that prints as usual and also keeps their
 * times, then compares medians with the given targets. Times are stored in seconds, so benchmarks
 * with different units can be divided by each other. A missed target changes only the printed
 * word: the return value is 1 for unrecognised arguments and 0 otherwise.
 */
#include "bench/RatioReport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// Keeps every run's time per iteration, in seconds, by benchmark name.
class CollectingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            // The adjusted time is in the run's own unit and the multiplier is units per second:
            // 250 microseconds / 1e6 = 0.00025 s.
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // The function name carries no suffix for repetitions or other settings, so it matches
            // the name used at registration.
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[name] = seconds;
            } else if (run.run_type == Run::RT_Iteration) {
                samples[name].push_back(seconds);
            }
        }
    }

    // The median of the repetitions; false when the benchmark did not run (filtered out).
    bool median(const std::string& name, double& seconds) const {
        // The library's own median wins, since individual repetitions may not be reported when
        // only aggregates are asked for.
        if (const auto found = medians.find(name); found != medians.end()) {
            seconds = found->second;
            return true;
        }
        const auto found = samples.find(name);
        if (found == samples.end() || found->second.empty()) {
            return false;
        }
        std::vector<double> sorted = found->second;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t middle = sorted.size() / 2;
        // An even count averages the two middle values: for 1, 2, 4, 10 middle is 2, giving (2 +
        // 4) / 2 = 3.
        seconds = sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
        return true;
    }

  private:
    std::map<std::string, double> medians;
    std::map<std::string, std::vector<double>> samples;
};

} // namespace

int runBenchmarksWithRatios(int argc, char** argv, const std::vector<BenchRatio>& ratios,
                            const std::vector<BenchLimit>& limits) {
    // Initialize takes the flags it knows out of argv, so whatever remains can be reported as
    // unrecognised.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const BenchRatio& ratio : ratios) {
        double measured = 0;
        double baseline = 0;
        // Both medians are needed; a command-line filter that drops either benchmark drops the
        // ratio line too.
        if (!reporter.median(ratio.measured, measured) ||
            !reporter.median(ratio.baseline, baseline)) {
            continue;
        }
        const double value = baseline > 0 ? measured / baseline : 0;
        // A target of zero or less marks a ratio that is printed for information, without a
        // verdict.
        if (ratio.target <= 0) {
            std::printf("RATIO %-44s %8.3f  (no target)\n", ratio.label.c_str(), value);
            continue;
        }
        std::printf("RATIO %-44s %8.3f  (target <= %.2f: %s)\n", ratio.label.c_str(), value,
                    ratio.target, value <= ratio.target ? "met" : "MISSED");
    }
    for (const BenchLimit& limit : limits) {
        double measured = 0;
        if (!reporter.median(limit.measured, measured)) {
            continue;
        }
        std::printf("LIMIT %-44s %10.4g s (target <= %.3g s: %s)\n", limit.label.c_str(), measured,
                    limit.seconds, measured <= limit.seconds ? "met" : "MISSED");
    }
    benchmark::Shutdown();
    return 0;
}
