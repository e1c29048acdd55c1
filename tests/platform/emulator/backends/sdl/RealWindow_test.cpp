// The game in a real window on a virtual X display, driven the way a player drives it: keys, the
// mouse wheel and a click sent through the X server, screenshots taken by the emulator.
#include "tests/support/LevelFile.h"
#include "tests/support/ProcessTesting.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// The limit for a screenshot to appear; it is only reached when the game runs on without writing
// one.
constexpr std::chrono::seconds kPatience{30};

using Process = testing_support::BackgroundProcess;

std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            text += buffer;
        }
        pclose(pipe);
    }
    return text;
}

// A failed assertion returns from this helper only; the calling test is marked as failed but goes
// on to its next step.
void xdotool(const std::string& arguments) {
    ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
}

// The emulator writes the screenshot when its frame has passed; wait until it reads back whole.
bool waitForScreenshot(const std::string& path, testing_support::Image& image, Process& game) {
    for (auto end = Clock::now() + kPatience; Clock::now() < end && game.running();) {
        if (testing_support::readPng(path, image) && image.width == 240 && image.height == 320) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return testing_support::readPng(path, image);
}

// Bounds of the changed pixels, with right and bottom one past the last. The start values are
// inside out so that min and max take the first pixel as it is: (5, 7) alone gives 5, 7, 6, 8.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

// Looks only at the area both images share; an empty box means that no pixel there differs.
Box differences(const testing_support::Image& a, const testing_support::Image& b) {
    Box box;
    for (int y = 0; y < a.height && y < b.height; ++y) {
        for (int x = 0; x < a.width && x < b.width; ++x) {
            if (a.at(x, y) != b.at(x, y)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    return box;
}

// The window's id once the game shows it, or empty. SDL replaces its first window with one its
// renderer can draw in, and a search that meets the old one as it goes fails (BadWindow, more
// often on a busy machine): so search again.
std::string gameWindow() {
    for (auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end;) {
        std::string window = output("xdotool search --name '^Vantrel$' 2>/dev/null");
        if (!window.empty()) {
            return window.substr(0, window.find('\n'));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

using testing_support::callsOf;
using testing_support::readFile;

// Gives each test a temporary folder for its files and a fresh XDG_RUNTIME_DIR. The variable is
// set before a game starts, so copies started by one test share the folder and can find each
// other.
class RealWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through run-under-xvfb";
        // A runtime folder of the test's own, so a game the user is playing is not found.
        runtime = folder.file("runtime");
        ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }

    testing_support::TemporaryFolder folder;
    std::string runtime;
};

TEST_F(RealWindow, PlaysWithKeysWheelAndClickAndASecondCopyOnlyRaisesTheFirst) {
    Process game({VANTREL_PROGRAM, "--trace", folder.file("trace.jsonl"), "--screenshot",
                  "25:" + folder.file("start.png"), "--screenshot",
                  "100:" + folder.file("aimed.png"), "--screenshot",
                  "175:" + folder.file("fired.png"), "--frames", "1500"},
                 folder.file("game.txt"));
    ASSERT_TRUE(game.started());
    std::string window = gameWindow();
    ASSERT_FALSE(window.empty()) << "no window titled Vantrel: "
                                 << readFile(folder.file("game.txt"));
    EXPECT_NE(output("xdotool getwindowgeometry " + window).find("480x640"), std::string::npos)
        << "twice the screen's size by default";

    testing_support::Image start, aimed, fired;
    ASSERT_TRUE(waitForScreenshot(folder.file("start.png"), start, game))
        << readFile(folder.file("game.txt"));
    // Keys go to the window under the pointer (there is no window manager to give focus).
    xdotool("mousemove --window " + window + " 240 300");
    xdotool("key Left Left Left Up"); // Up is an arrow key, not the wheel: it must not steer
    xdotool("click 4 click 4");       // the wheel turned up twice
    ASSERT_TRUE(waitForScreenshot(folder.file("aimed.png"), aimed, game));
    xdotool("click 1"); // a tap fires
    ASSERT_TRUE(waitForScreenshot(folder.file("fired.png"), fired, game));

    Box aim = differences(start, aimed);
    ASSERT_FALSE(aim.empty()) << "the aim marks did not move";
    EXPECT_GE(aim.top, 150) << "only the marks above the launcher may change";
    EXPECT_LT(aim.bottom, 320 - 26) << "the soft-key bar stays as it was";
    EXPECT_FALSE(differences(aimed, fired).empty()) << "the shot changed nothing on screen";

    // A second copy finds the first, asks it forward and ends without a window of its own.
    Process second({VANTREL_PROGRAM, "--frames", "250"}, folder.file("second.txt"));
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.waitForExit(), 0) << readFile(folder.file("second.txt"));
    EXPECT_EQ(readFile(folder.file("second.txt")),
              "emulator: \"Vantrel\" is already running; brought its window forward\n");
    EXPECT_EQ(output("xdotool search --name '^Vantrel$'"), window + "\n");
    EXPECT_TRUE(game.running()) << "the first copy must keep running";

    // One handheld runs one copy: a copy started on another level, here by the level tool, is
    // told the running one keeps its own.
    std::string level = folder.write("other.txt", testing_support::utf16le("R 256 32 4\r\n"));
    Process third({VANTREL_LEVEL_PROGRAM, "play", level}, folder.file("third.txt"));
    ASSERT_TRUE(third.started());
    EXPECT_EQ(third.waitForExit(), 0) << readFile(folder.file("third.txt"));
    EXPECT_EQ(readFile(folder.file("third.txt")),
              "emulator: \"Vantrel\" is already running; brought its window forward: it keeps its "
              "level, so close it to play " +
                  level + "\n");
    EXPECT_TRUE(game.running());

    xdotool("key ctrl+q");
    EXPECT_EQ(game.waitForExit(), 0) << readFile(folder.file("game.txt"));

    std::vector<std::string> trace = testing_support::linesOf(readFile(folder.file("trace.jsonl")));
    std::vector<std::string> wheelQuestions = callsOf(trace, "SmiKeyMsgIsFromWheelKey");
    ASSERT_EQ(wheelQuestions.size(), 3u);
    EXPECT_NE(wheelQuestions[0].find(R"("args":[38,72],"result":0)"), std::string::npos)
        << wheelQuestions[0];
    EXPECT_NE(wheelQuestions[1].find(R"("args":[38,241],"result":1)"), std::string::npos)
        << wheelQuestions[1];
    EXPECT_GE(callsOf(trace, "SmiHapticsPlayNotes").size(), 2u)
        << "a pulse on firing and on sticking";
    EXPECT_GE(callsOf(trace, "SmiLedTurnOn").size(), 1u) << "the LED shows the next colour";
    ASSERT_FALSE(trace.empty());
    EXPECT_NE(trace.back().find(R"("call":"exit","code":0)"), std::string::npos);
}

TEST_F(RealWindow, ALostWindowEndsTheRunAtOnceWithAMessageAndAFailure) {
    // The old teardown hung in some runs only, so a few rounds.
    for (int round = 0; round < 4; ++round) {
        Process game({VANTREL_PROGRAM, "--frames", "1500"}, folder.file("game.txt"));
        ASSERT_TRUE(game.started());
        std::string window = gameWindow();
        ASSERT_FALSE(window.empty()) << readFile(folder.file("game.txt"));
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // well into its frames
        // This makes the X server cut the game's connection instead of asking the window to close,
        // hence the exit code 1 where an ordinary end gives 0.
        xdotool("windowkill " + window);
        EXPECT_EQ(game.waitForExit(), 1)
            << "round " << round << ": " << readFile(folder.file("game.txt"));
        EXPECT_NE(
            readFile(folder.file("game.txt")).find("emulator: lost the connection to the display"),
            std::string::npos)
            << readFile(folder.file("game.txt"));
    }
}

TEST_F(RealWindow, AnInterruptOrTerminationClosesTheGameAsItsOkSoftKeyDoes) {
    for (int signal : {SIGINT, SIGTERM}) {
        Process game({VANTREL_PROGRAM, "--frames", "1500", "--trace", folder.file("trace.jsonl")},
                     folder.file("game.txt"));
        ASSERT_TRUE(game.started());
        // The signal waits for the window, so that it reaches a game that is up and not one still
        // starting.
        ASSERT_FALSE(gameWindow().empty()) << readFile(folder.file("game.txt"));
        game.signal(signal);
        EXPECT_EQ(game.waitForExit(), 0)
            << "signal " << signal << ": " << readFile(folder.file("game.txt"));
        std::vector<std::string> trace =
            testing_support::linesOf(readFile(folder.file("trace.jsonl")));
        ASSERT_FALSE(trace.empty());
        // The closing record in the trace shows that the game went through its normal exit and was
        // not simply ended by the signal.
        EXPECT_NE(trace.back().find(R"("call":"exit","code":0)"), std::string::npos)
            << trace.back();
    }
}

TEST_F(RealWindow, OfCopiesStartedTogetherExactlyOnePlaysAndTheOthersSaySo) {
    constexpr int kCopies = 8;
    const std::string broughtForward =
        "emulator: \"Vantrel\" is already running; brought its window forward\n";
    for (int round = 0; round < 20; ++round) {
        std::vector<std::unique_ptr<Process>> copies;
        for (int i = 0; i < kCopies; ++i) {
            copies.push_back(std::make_unique<Process>(
                std::vector<std::string>{VANTREL_PROGRAM, "--frames", "1500"},
                folder.file("copy" + std::to_string(i) + ".txt")));
        }
        auto stillRunning = [&] {
            return std::count_if(
                copies.begin(), copies.end(),
                [](const std::unique_ptr<Process>& copy) { return copy->running(); });
        };
        // The others end by themselves; a second player would run on.
        for (auto end = Clock::now() + std::chrono::seconds(10);
             stillRunning() > 1 && Clock::now() < end;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_EQ(stillRunning(), 1) << "round " << round;
        for (int i = 0; i < kCopies; ++i) {
            if (copies[i]->running()) {
                ASSERT_FALSE(gameWindow().empty());
                EXPECT_EQ(output("xdotool search --name '^Vantrel$' | wc -l"), "1\n");
                copies[i]->signal(SIGTERM);
                EXPECT_EQ(copies[i]->waitForExit(), 0)
                    << "round " << round << ": "
                    << readFile(folder.file("copy" + std::to_string(i) + ".txt"));
            } else {
                std::string said = readFile(folder.file("copy" + std::to_string(i) + ".txt"));
                EXPECT_EQ(copies[i]->waitForExit(), 0) << said;
                EXPECT_EQ(said, broughtForward) << "round " << round;
            }
        }
    }
}

// A window that cannot be had is refused before the program starts, as a wrong value is, rather
// than becoming a run nobody sees or a failure after the start.
TEST_F(RealWindow, AWindowThatCannotBeOpenedIsRefusedBeforeTheProgramStarts) {
    struct Case {
        const char* display; // null: the test's own
        std::vector<std::string> options;
        const char* said;
    };
    const Case cases[] = {
        {":4242", {}, "cannot open the display"}, // no server there
        {nullptr,
         {"--screen", "4096x4096", "--scale", "16"},
         "vantrel: --scale 16: the 4096x4096 screen needs a window 65536 pixels on a side, and a "
         "window can have 16384 at most (--scale 4 fits)\n"},
        {nullptr,
         {"--screen", "64x2048", "--rotation", "90", "--scale", "9"},
         "--scale 9: the 2048x64 screen needs a window 18432 pixels on a side"},
    };
    const std::string display = std::getenv("DISPLAY");
    for (const Case& c : cases) {
        std::remove(folder.file("trace.jsonl").c_str());
        setenv("DISPLAY", c.display != nullptr ? c.display : display.c_str(), 1);
        std::vector<std::string> arguments = {VANTREL_PROGRAM, "--frames", "25", "--trace",
                                              folder.file("trace.jsonl")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        Process game(arguments, folder.file("game.txt"));
        setenv("DISPLAY", display.c_str(), 1);
        ASSERT_TRUE(game.started());
        EXPECT_EQ(game.waitForExit(), 2) << c.said;
        const std::string said = readFile(folder.file("game.txt"));
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(readFile(folder.file("trace.jsonl")).find("CreateWindow"), std::string::npos)
            << c.said << ": the program started";
    }
}

} // namespace
