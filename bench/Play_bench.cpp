// Real play, timed frame by frame: two scripted 3,000-frame games (bench/play: one aiming by
// tilt every frame, one nudging with the keys), replayed into the rig at the handheld's and a
// phone's screen size. Each frame is timed by the host's steady clock around the rig's frame
// alone; the script's input is applied outside it. Against the one-write floor (each client pixel
// written once) and against the changed-pixel floor (writing, once, the span of each row that
// this frame changed). Before timing, the rig's picture must be the program's own at three frames
// of the same game.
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

void changedSpans(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& now,
                  int width, std::vector<RowSpan>& spans) {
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

struct PlayFigures {
    std::vector<double> frame;
    std::vector<double> changedFloor;
    int framesWritingNothing = 0;
    int landings = 0;
    int drops = 0;
    int restarts = 0;
};

PlayFigures play(const ScreenSize& screen, const PlayGame& game,
                 const std::vector<emulator::ScriptEvent>& events, double& floor) {
    FrameRig rig(screen.width, screen.height);
    if (!game.tiltSensor) {
        rig.removeAccelerometer();
    }
    floor = oneWriteFloor(rig, screen);
    Replay replay(rig, events);
    const std::vector<std::pair<float, float>> levelStart = positionsOf(rig);
    PlayFigures figures;
    machine::Screen& shown = machine::screen();
    std::vector<std::uint32_t> before = shown.pixels;
    std::vector<std::uint32_t> scratch(shown.pixels.size());
    std::vector<RowSpan> spans;
    while (rig.framesRun() < kFrames) {
        replay.applyDue();
        const bool wasFlying = rig.board.flying() != nullptr;
        const int bubbles = rig.board.bubbleCount();
        const std::uint64_t changes = shown.changeCount();
        const Clock::time_point start = Clock::now();
        rig.runFrame();
        figures.frame.push_back(microsecondsSince(start));
        figures.framesWritingNothing += shown.changeCount() == changes ? 1 : 0;
        const bool landed = wasFlying && rig.board.flying() == nullptr;
        const bool restarted = landed && positionsOf(rig) == levelStart;
        figures.landings += landed ? 1 : 0;
        figures.restarts += restarted ? 1 : 0;
        figures.drops += !restarted && rig.board.bubbleCount() < bubbles ? 1 : 0;
        changedSpans(before, shown.pixels, screen.width, spans);
        figures.changedFloor.push_back(writeSpans(scratch, spans));
        before = shown.pixels;
    }
    return figures;
}

void report(const ScreenSize& screen, const PlayGame& game, const PlayFigures& figures,
            double floor) {
    const double frameMean = mean(figures.frame);
    const double frameP99 = percentile99(figures.frame);
    const double changedMean = mean(figures.changedFloor);
    const double changedP99 = percentile99(figures.changedFloor);
    std::printf("%-5s %-10s frame mean %8.2f us  p99 %8.2f us | one-write floor %7.2f us: "
                "mean %.2fx  p99 %.2fx | changed-pixel floor mean %7.2f us  p99 %7.2f us: "
                "mean %.2fx  p99 %.2fx | nothing written %4.1f %% | landings %d, drops %d, "
                "restarts %d\n",
                game.name, sizeName(screen).c_str(), frameMean, frameP99, floor, frameMean / floor,
                frameP99 / floor, changedMean, changedP99, frameMean / changedMean,
                frameP99 / changedP99,
                100.0 * figures.framesWritingNothing / static_cast<double>(figures.frame.size()),
                figures.landings, figures.drops, figures.restarts);
}

} // namespace

int main() {
    machine::setTraceSink(nullptr);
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
            double floor = 0;
            const PlayFigures figures = play(screen, game, events, floor);
            if (figures.landings < 50 || figures.drops < 5 || figures.restarts < 1) {
                std::fprintf(stderr,
                             "bench: the %s game did not play (landings %d, drops %d, "
                             "restarts %d)\n",
                             game.name, figures.landings, figures.drops, figures.restarts);
                return 1;
            }
            report(screen, game, figures, floor);
        }
    }
    return 0;
}
