// Real play, timed frame by frame: two scripted 3,000-frame games (bench/play: one aiming by
// tilt every frame, one nudging with the keys), replayed into the rig at the handheld's and a
// phone's screen size. Each frame is timed by the host's steady clock around the rig's frame
// alone; the script's input is applied outside it. A game is replayed five times, identically,
// and each frame's time is its median over the replays: the host interrupts a core some thousand
// times a second for tens of microseconds, which would otherwise be the p99 of a frame of a few.
// Against the one-write floor (each client pixel written once) and against the changed-pixel
// floor (writing, once, the span of each row that this frame changed), which a sixth, untimed
// replay works out, so that comparing screens does not evict the timed frames' memory. Before
// timing, the rig's picture must be the program's own at three frames of the same game.
#include "app/InputMapping.h"
#include "app/ShellState.h"
#include "bench/FrameRig.h"
#include "bench/ProgramPicture.h"
#include "emulator/Script.h"
#include "game/Bubble.h"
#include "machine/Screen.h"
#include "machine/Trace.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 3000;
constexpr int kTimedReplays = 5;
// The picture of frame 30 is checked for every size by rigIsTheRealGame; these, of the tilt game.
constexpr int kCheckedFrames[] = {700, 1900, 2900};
constexpr int kPacingSlack = 4;
constexpr ScreenSize kPlayScreens[] = {{240, 320}, {1080, 1920}};

struct PlayGame {
    const char* name;
    const char* script; // beside the sources, in bench/play
    bool tiltSensor;
};
constexpr PlayGame kGames[] = {{"tilt", "tilt.txt", true}, {"keys", "keys.txt", false}};

using Clock = std::chrono::steady_clock;

double microsecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

bool readScript(const PlayGame& game, std::vector<emulator::ScriptEvent>& events) {
    const std::string path = std::string(VANTREL_PLAY_SCRIPTS) + "/" + game.script;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!in || !emulator::parseScript(text.str(), events, error)) {
        std::fprintf(stderr, "bench: cannot read %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

std::string programOptions(const PlayGame& game) {
    return std::string("--script '") + VANTREL_PLAY_SCRIPTS + "/" + game.script + "'" +
           (game.tiltSensor ? "" : " --no-accelerometer");
}

// A game being replayed: the script's events for each frame go to the rig before the frame.
class Replay {
  public:
    Replay(FrameRig& rig, const std::vector<emulator::ScriptEvent>& events)
        : rig(rig), events(events) {}
    void applyDue() {
        for (; next < events.size() && events[next].frame <= rig.framesRun(); ++next) {
            const emulator::ScriptEvent& event = events[next];
            if (event.kind == emulator::EventKind::Tilt) {
                rig.tilt(event.tilt);
            } else if (event.kind == emulator::EventKind::Key) {
                HandleKeyDown(&rig.aim, event.virtualKey, 0);
            }
        }
    }

  private:
    FrameRig& rig;
    const std::vector<emulator::ScriptEvent>& events;
    std::size_t next = 0;
};

// The program paces its frames on the virtual clock and runs them a few intervals late or early
// now and then, so its screenshot of frame N must equal the rig's screen after one of the frames
// around N. Only the tilt game can be held to this: the aim follows the tilt of the moment, but a
// key pressed while the program is a frame behind can meet a shot still in flight and be lost,
// and the keyed games part.
std::string differenceFromProgramsGame(const ScreenSize& screen, const PlayGame& game,
                                       const std::vector<emulator::ScriptEvent>& events) {
    FrameRig rig(screen.width, screen.height);
    if (!game.tiltSensor) {
        rig.removeAccelerometer();
    }
    std::string problem = rig.problem();
    Replay replay(rig, events);
    for (const int frame : kCheckedFrames) {
        testing_support::Image program;
        if (!problem.empty() ||
            !programScreenshot(screen, programOptions(game), frame, program, problem)) {
            return problem;
        }
        bool matched = false;
        while (!matched && rig.framesRun() <= frame + kPacingSlack) {
            if (rig.framesRun() >= frame - kPacingSlack) {
                matched = clientPixelsDiffering(program) == 0;
            }
            replay.applyDue();
            rig.runFrame();
        }
        if (!matched) {
            return "the program's frame " + std::to_string(frame) + " is none of the rig's";
        }
    }
    return problem;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double mean(const std::vector<double>& values) {
    double total = 0;
    for (const double value : values) {
        total += value;
    }
    return total / static_cast<double>(values.size());
}

double percentile99(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() * 99 / 100];
}

// The span of each row from its first changed pixel to its last: the changed-pixel floor writes
// these.
struct RowSpan {
    std::size_t start;
    std::size_t length;
};

void changedSpans(const machine::ScreenPixels& before, const machine::ScreenPixels& now, int width,
                  std::vector<RowSpan>& spans) {
    spans.clear();
    for (std::size_t row = 0; row * width < now.size(); ++row) {
        const std::uint32_t* a = before.data() + row * width;
        const std::uint32_t* b = now.data() + row * width;
        if (std::memcmp(a, b, width * sizeof(std::uint32_t)) == 0) {
            continue;
        }
        std::size_t first = 0;
        std::size_t last = static_cast<std::size_t>(width);
        while (a[first] == b[first]) {
            ++first;
        }
        while (a[last - 1] == b[last - 1]) {
            --last;
        }
        spans.push_back({row * width + first, last - first});
    }
}

double writeSpans(std::vector<std::uint32_t>& target, const std::vector<RowSpan>& spans) {
    const Clock::time_point start = Clock::now();
    for (const RowSpan& span : spans) {
        std::memset(target.data() + span.start, 0x5A, span.length * sizeof(std::uint32_t));
    }
    const double took = microsecondsSince(start);
    // Read back, so the writes cannot be left out.
    volatile std::uint32_t sink = spans.empty() ? 0 : target[spans.front().start];
    (void)sink;
    return took;
}

double oneWriteFloor(const FrameRig& rig, const ScreenSize& screen) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(screen.width) * screen.height);
    const std::vector<RowSpan> client{
        {static_cast<std::size_t>(screenRect.top) * screen.width,
         static_cast<std::size_t>(rig.clientWidth()) * rig.clientHeight()}};
    std::vector<double> times;
    for (int i = 0; i < 2000; ++i) {
        times.push_back(writeSpans(pixels, client));
    }
    return median(times);
}

// Where the board's bubbles lie, to know the level's start again.
std::vector<std::pair<float, float>> positionsOf(FrameRig& rig) {
    std::vector<std::pair<float, float>> positions;
    for (const Bubble* bubble : rig.board.bubbles()) {
        positions.push_back(bubble->position());
    }
    return positions;
}

// What one replay of a game did; the frame times and the one-write floor measured just before
// them, or the changed-pixel floor of each frame.
struct Replayed {
    std::vector<double> times;
    double oneWriteFloor = 0;
    int framesWritingNothing = 0;
    int landings = 0;
    int drops = 0;
    int restarts = 0;
    machine::ScreenPixels lastPicture;

    bool sameGame(const Replayed& other) const {
        return framesWritingNothing == other.framesWritingNothing && landings == other.landings &&
               drops == other.drops && restarts == other.restarts &&
               lastPicture == other.lastPicture;
    }
};

// Times each frame, or (changedFloor) times writing the pixels each frame changed instead.
Replayed replay(const ScreenSize& screen, const PlayGame& game,
                const std::vector<emulator::ScriptEvent>& events, bool changedFloor) {
    FrameRig rig(screen.width, screen.height);
    if (!game.tiltSensor) {
        rig.removeAccelerometer();
    }
    Replay replay(rig, events);
    const std::vector<std::pair<float, float>> levelStart = positionsOf(rig);
    Replayed played;
    played.oneWriteFloor = changedFloor ? 0 : oneWriteFloor(rig, screen);
    played.times.reserve(kFrames);
    machine::Screen& shown = machine::screen();
    machine::ScreenPixels before = shown.pixels;
    std::vector<std::uint32_t> scratch(shown.pixels.size());
    std::vector<RowSpan> spans;
    while (rig.framesRun() < kFrames) {
        replay.applyDue();
        const bool wasFlying = rig.board.flying() != nullptr;
        const int bubbles = rig.board.bubbleCount();
        const std::uint64_t changes = shown.changeCount();
        const Clock::time_point start = Clock::now();
        rig.runFrame();
        const double took = microsecondsSince(start);
        played.framesWritingNothing += shown.changeCount() == changes ? 1 : 0;
        const bool landed = wasFlying && rig.board.flying() == nullptr;
        const bool restarted = landed && positionsOf(rig) == levelStart;
        played.landings += landed ? 1 : 0;
        played.restarts += restarted ? 1 : 0;
        played.drops += !restarted && rig.board.bubbleCount() < bubbles ? 1 : 0;
        if (!changedFloor) {
            played.times.push_back(took);
            continue;
        }
        changedSpans(before, shown.pixels, screen.width, spans);
        played.times.push_back(writeSpans(scratch, spans));
        before = shown.pixels;
    }
    played.lastPicture = shown.pixels;
    return played;
}

struct PlayFigures {
    std::vector<double> frame; // each frame's median over the timed replays
    double singleReplayP99;    // the median of the replays' own p99s
    double oneWriteFloor;      // the median of the replays' floors
    std::vector<double> changedFloor;
    Replayed game;
};

// False, saying why, when a replay played another game than the first.
bool play(const ScreenSize& screen, const PlayGame& game,
          const std::vector<emulator::ScriptEvent>& events, PlayFigures& figures) {
    std::vector<Replayed> timed;
    std::vector<double> replayP99s;
    std::vector<double> floors;
    for (int i = 0; i < kTimedReplays; ++i) {
        timed.push_back(replay(screen, game, events, false));
        replayP99s.push_back(percentile99(timed.back().times));
        floors.push_back(timed.back().oneWriteFloor);
    }
    Replayed floorReplay = replay(screen, game, events, true);
    for (const Replayed& each : timed) {
        if (!each.sameGame(floorReplay)) {
            std::fprintf(stderr, "bench: the replays of the %s game differ\n", game.name);
            return false;
        }
    }
    figures.frame.clear();
    for (int frame = 0; frame < kFrames; ++frame) {
        std::vector<double> times;
        for (const Replayed& each : timed) {
            times.push_back(each.times[frame]);
        }
        figures.frame.push_back(median(times));
    }
    figures.singleReplayP99 = median(replayP99s);
    figures.oneWriteFloor = median(floors);
    figures.changedFloor = std::move(floorReplay.times);
    figures.game = std::move(floorReplay);
    return true;
}

void report(const ScreenSize& screen, const PlayGame& game, const PlayFigures& figures) {
    const double floor = figures.oneWriteFloor;
    const double frameMean = mean(figures.frame);
    const double frameP99 = percentile99(figures.frame);
    const double changedMean = mean(figures.changedFloor);
    const double changedP99 = percentile99(figures.changedFloor);
    std::printf("%-5s %-10s frame mean %8.2f us  p99 %8.2f us (one replay's %8.2f us) | "
                "one-write floor %7.2f us: mean %.2fx  p99 %.2fx | changed-pixel floor mean "
                "%7.2f us  p99 %7.2f us: mean %.2fx  p99 %.2fx | nothing written %4.1f %% | "
                "landings %d, drops %d, restarts %d\n",
                game.name, sizeName(screen).c_str(), frameMean, frameP99, figures.singleReplayP99,
                floor, frameMean / floor, frameP99 / floor, changedMean, changedP99,
                frameMean / changedMean, frameP99 / changedP99,
                100.0 * figures.game.framesWritingNothing / static_cast<double>(kFrames),
                figures.game.landings, figures.game.drops, figures.game.restarts);
}

// What timing costs on this core: a clock read, and how often and for how long the host takes
// the core away (gaps of more than 2 us between two reads, over half a second).
void reportHost() {
    std::vector<double> gaps;
    gaps.reserve(1 << 20); // no allocation while reading the clock
    long reads = 0;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    while (last - start < std::chrono::milliseconds(500)) {
        const Clock::time_point now = Clock::now();
        const double gap = std::chrono::duration<double, std::micro>(now - last).count();
        if (gap > 2.0 && gaps.size() < gaps.capacity()) {
            gaps.push_back(gap);
        }
        ++reads;
        last = now;
    }
    double lost = 0;
    for (const double gap : gaps) {
        lost += gap;
    }
    const double elapsed = microsecondsSince(start);
    std::printf("host: a clock read takes %.0f ns; the core was taken away %.0f times a second, "
                "for a median %.1f us (%.1f %% of the time)\n",
                1000.0 * (elapsed - lost) / static_cast<double>(reads),
                static_cast<double>(gaps.size()) * 1e6 / elapsed, gaps.empty() ? 0.0 : median(gaps),
                100.0 * lost / elapsed);
}

} // namespace

int main() {
    machine::setTraceSink(nullptr);
    reportHost();
    for (const PlayGame& game : kGames) {
        std::vector<emulator::ScriptEvent> events;
        if (!readScript(game, events)) {
            return 1;
        }
        for (const ScreenSize& screen : kPlayScreens) {
            const std::string problem =
                game.tiltSensor ? differenceFromProgramsGame(screen, game, events) : "";
            if (!rigIsTheRealGame(screen)) {
                return 1;
            }
            if (!problem.empty()) {
                std::fprintf(stderr, "bench: not the real game (%s, %s): %s\n", game.name,
                             sizeName(screen).c_str(), problem.c_str());
                return 1;
            }
            PlayFigures figures;
            if (!play(screen, game, events, figures)) {
                return 1;
            }
            const Replayed& played = figures.game;
            if (played.landings < 50 || played.drops < 5 || played.restarts < 1) {
                std::fprintf(stderr,
                             "bench: the %s game did not play (landings %d, drops %d, "
                             "restarts %d)\n",
                             game.name, played.landings, played.drops, played.restarts);
                return 1;
            }
            report(screen, game, figures);
        }
    }
    return 0;
}
