// A long session of seeded random input on the shipped level and on a dense one: the program
// must end it cleanly (in the sanitizer build also without a leak), hold its resident memory
// steady after warming up, and play the same seed the same way twice. The figures are printed
// and left in the build folder for the CI log.
#include "RandomScript.h"
#include "Scenario.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace scenario {
namespace {

constexpr std::int64_t kWarmUpFrames = 1000;
constexpr std::int64_t kAllowedGrowth = 1 << 20;
constexpr std::uint64_t kSeed = 20260901;

// What one run left: its outcome, a digest of its trace and the memory reports.
struct SoakRun {
    Outcome outcome;
    std::uint64_t traceDigest = 0xCBF29CE484222325ull; // FNV-1a, 64 bits
    std::int64_t traceBytes = 0;
    std::int64_t traceLines = 0;
    std::int64_t residentAfterWarmUp = 0;
    std::int64_t residentAtEnd = 0;
};

// The trace runs to hundreds of megabytes, so it goes through a pipe into a digest instead of
// onto the disk.
void digestTrace(const std::string& fifo, SoakRun& run, std::atomic<bool>& done) {
    int trace = open(fifo.c_str(), O_RDONLY);
    char buffer[1 << 16];
    for (ssize_t got; trace >= 0 && (got = read(trace, buffer, sizeof buffer)) > 0;) {
        for (ssize_t i = 0; i < got; ++i) {
            run.traceDigest =
                (run.traceDigest ^ static_cast<unsigned char>(buffer[i])) * 0x100000001B3ull;
            run.traceLines += buffer[i] == '\n';
        }
        run.traceBytes += got;
    }
    if (trace >= 0) {
        close(trace);
    }
    done = true;
}

// A program that never opened its trace leaves the reader waiting in open: stand in as writer.
void releaseReader(const std::string& fifo, const std::atomic<bool>& done) {
    while (!done) {
        int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            close(writer);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

SoakRun soak(const std::string& level, const std::string& script, std::int64_t frames) {
    TemporaryFolder folder;
    SoakRun run;
    std::string fifo = folder.file("trace.fifo");
    std::string memory = folder.file("memory.txt");
    mkfifo(fifo.c_str(), 0600);
    std::vector<std::string> arguments = {
        "--headless",
        "--frames",
        std::to_string(frames),
        "--script",
        folder.write("soak.txt", script),
        "--trace",
        fifo,
        "--memory-report",
        std::to_string(kWarmUpFrames - 1) + ":" + memory,
        "--memory-report",
        std::to_string(frames - 1) + ":" + memory,
    };
    if (!level.empty()) {
        arguments.insert(arguments.end(), {"--device-root", deviceRootWithLevel(folder, level)});
    }
    std::atomic<bool> done{false};
    std::thread reader(digestTrace, fifo, std::ref(run), std::ref(done));
    run.outcome = runTraced(VANTREL_PROGRAM, arguments, folder);
    releaseReader(fifo, done);
    reader.join();
    std::ifstream reports(memory);
    std::int64_t frame = 0;
    std::int64_t bytes = 0;
    while (reports >> frame >> bytes) {
        (frame == kWarmUpFrames - 1 ? run.residentAfterWarmUp : run.residentAtEnd) = bytes;
    }
    return run;
}

void report(const std::string& name, std::int64_t frames, const SoakRun& run, double seconds) {
    char line[512];
    std::snprintf(
        line, sizeof line,
        "soak %s: %lld frames, seed %llu, %.1f s for both runs side by side; trace %lld lines, "
        "%lld bytes, "
        "digest %016llx; resident %lld KiB after %lld frames, %lld KiB at the end "
        "(%+lld KiB)%s\n",
        name.c_str(), static_cast<long long>(frames), static_cast<unsigned long long>(kSeed),
        seconds, static_cast<long long>(run.traceLines), static_cast<long long>(run.traceBytes),
        static_cast<unsigned long long>(run.traceDigest),
        static_cast<long long>(run.residentAfterWarmUp / 1024),
        static_cast<long long>(kWarmUpFrames), static_cast<long long>(run.residentAtEnd / 1024),
        static_cast<long long>((run.residentAtEnd - run.residentAfterWarmUp) / 1024),
        VANTREL_SANITIZED ? " [sanitizer build: memory not bounded, leaks checked]" : "");
    std::fputs(line, stdout);
    std::ofstream(std::string(SOAK_FIGURES_DIR) + "/soak-" + name + ".txt") << line;
}

// Two runs of the same seed at once, then the bounds.
void soakTwice(const std::string& name, const std::string& level) {
    const std::int64_t frames = VANTREL_SOAK_FRAMES;
    const std::string script = randomScript(kSeed, frames);
    auto start = std::chrono::steady_clock::now();
    SoakRun first;
    std::thread other([&] { first = soak(level, script, frames); });
    SoakRun second = soak(level, script, frames);
    other.join();
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    report(name, frames, first, seconds);

    for (const SoakRun* run : {&first, &second}) {
        EXPECT_EQ(run->outcome.exitCode, 0) << run->outcome.errors;
        EXPECT_EQ(run->outcome.errors, "");
        EXPECT_GT(run->traceLines, frames) << "every frame leaves trace lines";
        ASSERT_GT(run->residentAfterWarmUp, 0);
        ASSERT_GT(run->residentAtEnd, 0);
    }
    EXPECT_EQ(first.traceBytes, second.traceBytes);
    EXPECT_EQ(first.traceDigest, second.traceDigest) << "the same seed played differently";
    if (!VANTREL_SANITIZED) {
        // AddressSanitizer holds freed memory back in quarantine, so only the plain build's
        // resident size says anything about growth.
        EXPECT_LE(first.residentAtEnd - first.residentAfterWarmUp, kAllowedGrowth);
        EXPECT_LE(second.residentAtEnd - second.residentAfterWarmUp, kAllowedGrowth);
    }
}

TEST(Soak, TheShippedLevel) {
    soakTwice("shipped-level", "");
}

TEST(Soak, ADenseLevel) {
    soakTwice("dense-level", denseLevel(kSeed, 7));
}

} // namespace
} // namespace scenario
