// The slowest frame a level file can cause. The game runs on the phone-sized headless handheld
// with the fire key held, a shot every time one can be fired, for long enough that a shot lands,
// what it releases falls off the board and the level restarts; each iteration's time is the
// slowest of those frames. Files at the largest size the loader reads, of entries that add no
// bubble (the empty board restarts, reading the file again, in every frame) and of the shortest
// valid entries on one point, on a lattice and scattered; and a file far above that size.
#include "bench/FrameRig.h"
#include "bench/RatioReport.h"
#include "coredll/kernel/FileSystem.h"
#include "level/LevelLoader.h"
#include "tests/support/LevelFile.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kFramesPerRound = 60;
// Rounds per run, each 60 frames (2.4 s of play); more would only repeat the same frames.
constexpr int kRounds = 3;
const ScreenSize kScreen = kBenchScreens[2];

// Entries repeated up to size bytes, the rest blank.
std::string levelBytes(std::size_t size, std::string (*entry)(int)) {
    std::u16string text;
    for (int i = 0;; ++i) {
        const std::string next = entry(i);
        if ((text.size() + next.size()) * 2 > size) {
            break;
        }
        text.append(next.begin(), next.end());
    }
    text.resize(size / 2, u' ');
    return testing_support::utf16le(text);
}

// The most entries a file can hold: each one a scan that reads a tag and stops.
std::string tagOnly(int) {
    return "A;";
}
std::string shortInvalid(int) {
    return "A 1 1 9;";
}
// As long as an entry can be, so the number reader has the most to do.
std::string longInvalid(int) {
    return "A 1.00000000000000000000000001 2.0000000000000000000000001 9;";
}
// The most bubbles a file can hold, all on one point above the ceiling.
std::string shortestValid(int) {
    return "A 1 1 0;";
}
std::string pile(int) {
    return "A 256 32 0;";
}
std::string lattice(int i) {
    const int column = i % 8;
    const int row = i / 8 % 7;
    const int x = 32 + 64 * column + (row % 2) * 32;
    return "A " + std::to_string(x) + " " + std::to_string(32 + 55 * row) + " " +
           std::to_string(i % 3) + ";";
}
std::string scattered(int i) {
    return "A " + std::to_string(32 + i * 37 % 448) + " " + std::to_string(32 + i * 53 % 416) +
           " " + std::to_string(i % 4) + ";";
}

struct Content {
    const char* name;
    std::string (*entry)(int);
};
const Content kContents[] = {
    {"no_valid_entry_tag_only", tagOnly},
    {"no_valid_entry_short", shortInvalid},
    {"no_valid_entry_long", longInvalid},
    {"valid_shortest", shortestValid},
    {"valid_pile", pile},
    {"valid_lattice", lattice},
    {"valid_scattered", scattered},
};

// The device root in a folder of its own, the program in \bin.
class LevelFolder {
  public:
    LevelFolder() {
        fs::create_directories(root.path / "bin");
        coredll::setDeviceRoot(root.path.string());
        coredll::setModuleFileName(u"\\bin\\vantrel");
    }
    ~LevelFolder() {
        coredll::setModuleFileName(u"");
        coredll::setDeviceRoot("/");
    }
    void write(const std::string& bytes) const { root.write("bin/Level-0.txt", bytes); }
    // A file of that size that takes no disk space.
    bool writeSparse(std::uintmax_t size) const {
        write("");
        std::error_code error;
        fs::resize_file(root.path / "bin" / "Level-0.txt", size, error);
        return !error;
    }

  private:
    testing_support::TemporaryFolder root;
};

// Loads the level onto a board that holds one bubble off the field: a file that is read clears it
// first, one that cannot be read leaves it. Returns whether the file was read, and how many
// bubbles it gave.
bool levelIsRead(std::size_t& bubbles) {
    constexpr float kOffField = -1000.0f;
    Board board;
    board.addBubble(0, kOffField, kOffField);
    loadLevel(&board, 0);
    bubbles = static_cast<std::size_t>(board.bubbleCount());
    return board.bubbles().empty() || board.bubbles()[0]->position().first != kOffField;
}

void slowestFrame(benchmark::State& state, std::size_t expectedBubbles) {
    FrameRig rig(kScreen.width, kScreen.height);
    if (static_cast<std::size_t>(rig.board.bubbleCount()) != expectedBubbles) {
        state.SkipWithError("the level did not load as written");
        return;
    }
    rig.aim.setAngle(0);
    for (auto _ : state) {
        loadLevel(&rig.board, 0);
        double slowest = 0;
        for (int frame = 0; frame < kFramesPerRound; ++frame) {
            rig.aim.requestFire();
            const auto start = std::chrono::steady_clock::now();
            rig.runFrame();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            slowest = std::max(slowest, took.count());
        }
        state.SetIterationTime(slowest);
    }
    state.counters["bubbles"] = static_cast<double>(expectedBubbles);
}

void atTheLimit(benchmark::State& state, const Content* content) {
    LevelFolder folder;
    const std::string bytes = levelBytes(kLargestLevelFile, content->entry);
    folder.write(bytes);
    std::size_t bubbles = 0;
    if (bytes.size() != kLargestLevelFile || !levelIsRead(bubbles)) {
        state.SkipWithError("the file at the limit is not read");
        return;
    }
    slowestFrame(state, bubbles);
}

void farAboveTheLimit(benchmark::State& state) {
    LevelFolder folder;
    std::size_t bubbles = 0;
    if (!folder.writeSparse(180u * 1000 * 1000) || levelIsRead(bubbles)) {
        state.SkipWithError("the large file is read");
        return;
    }
    slowestFrame(state, 0);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<BenchLimit> limits;
    for (const Content& content : kContents) {
        const std::string name = std::string("slowest_frame/") + content.name;
        benchmark::RegisterBenchmark(name.c_str(), atTheLimit, &content)
            ->UseManualTime()
            ->Iterations(kRounds)
            ->Unit(benchmark::kMillisecond);
        limits.push_back({std::string(content.name) + " at the limit", name, 0.040});
    }
    benchmark::RegisterBenchmark("slowest_frame/180_MB_file", farAboveTheLimit)
        ->UseManualTime()
        ->Iterations(kRounds)
        ->Unit(benchmark::kMillisecond);
    limits.push_back({"180 MB file", "slowest_frame/180_MB_file", 0.040});
    return runBenchmarksWithRatios(argc, argv, {}, limits);
}
