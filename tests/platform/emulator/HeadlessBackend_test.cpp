// The headless backend drives a stand-in program through main: options, timed input, the frame
// budget, screenshots and the exit record.
#include "tests/support/ProcessTesting.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using testing_support::Outcome;
using testing_support::TemporaryFolder;

// Writes the script into the folder as s.txt and puts the headless and script options ahead of the
// caller's. Repeated calls with one folder reuse that file name, so a test that needs two scripts
// side by side needs two folders.
Outcome runStandIn(const TemporaryFolder& folder, const std::string& script,
                   std::vector<std::string> arguments = {}) {
    arguments.insert(arguments.begin(), {"--headless", "--script", folder.write("s.txt", script)});
    return testing_support::runTraced(STAND_IN_PROGRAM, arguments, folder);
}

// Gives the virtual start times of the frames in trace order. While the program is active, frame n
// starts at n * 40, so the list shows both which frames ran and which were skipped.
std::vector<std::int64_t> frameTimes(const Outcome& run) {
    std::vector<std::int64_t> times;
    for (const std::string& frame : testing_support::callsOf(run, "Frame")) {
        times.push_back(testing_support::timeOf(frame));
    }
    return times;
}

// Five frames take intervals 0 to 4, so the exit record falls at 5 * 40 = 200. Throughout these
// tests 7 is the status of a run that ended normally, 1 of one whose output failed and 2 of one
// refused at the start.
TEST(HeadlessBackend, RunsTheFrameBudgetOnTheVirtualClockAndEndsWithTheExitRecord) {
    TemporaryFolder folder;
    Outcome run = runStandIn(folder, "", {"--frames", "5"});
    EXPECT_EQ(run.exitCode, 7) << run.errors;
    EXPECT_EQ(frameTimes(run), (std::vector<std::int64_t>{0, 40, 80, 120, 160}));
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back(), "{\"t\":200,\"call\":\"exit\",\"code\":7}");
}

// The number that opens a script line is a frame interval: 2 becomes time 80 and 3 becomes 120.
// The wheel step reaches the program as a second Key call, hence two keys at time 80. In the
// first, 37 is the virtual key code of the left arrow and 75 its scan code.
TEST(HeadlessBackend, DeliversInputAtTheStartOfItsFrameInterval) {
    TemporaryFolder folder;
    Outcome run = runStandIn(folder, "2 key LEFT\n"
                                     "2 wheel down\n"
                                     "3 tap 10 20\n"
                                     "4 close\n");
    EXPECT_EQ(run.exitCode, 7) << run.errors;
    std::vector<std::string> keys = testing_support::callsOf(run, "Key");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], "{\"t\":80,\"call\":\"Key\",\"key\":37,\"scan\":75}");
    EXPECT_EQ(testing_support::timeOf(keys[1]), 80);
    std::vector<std::string> taps = testing_support::callsOf(run, "Tap");
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0], "{\"t\":120,\"call\":\"Tap\",\"x\":10,\"y\":20}");
    // The input of an interval comes before its frame; the close leaves frame 4 unrun.
    EXPECT_EQ(frameTimes(run), (std::vector<std::int64_t>{0, 40, 80, 120}));
}

// Frame 0 runs, then the program waits from interval 1 until the activation at 1000 * 40 = 40000.
// The skipped intervals count towards the budget: 1003 covers intervals 0 to 1002, leaving 1000,
// 1001 and 1002 to run.
TEST(HeadlessBackend, AWaitingProgramSkipsAheadToTheNextEventAndThenOneFrameRuns) {
    TemporaryFolder folder;
    Outcome run = runStandIn(folder, "1 deactivate\n1000 activate\n", {"--frames", "1003"});
    EXPECT_EQ(run.exitCode, 7) << run.errors;
    EXPECT_EQ(frameTimes(run), (std::vector<std::int64_t>{0, 40000, 40040, 40080}));
}

// Nothing left in the script could reactivate the program, so the run has to be closed for it or
// it would wait for ever.
TEST(HeadlessBackend, AProgramWaitingAfterTheLastEventIsClosed) {
    TemporaryFolder folder;
    Outcome run = runStandIn(folder, "1 deactivate\n");
    EXPECT_EQ(run.exitCode, 7) << run.errors;
    EXPECT_EQ(frameTimes(run), (std::vector<std::int64_t>{0}));
}

// The stand-in in the background, as a user's shell starts it; its trace read back when it ends.
struct BackgroundRun {
    // The initialiser of process reads tracePath, so tracePath must stay declared before process:
    // members are initialised in order of declaration.
    BackgroundRun(const TemporaryFolder& folder, std::vector<std::string> arguments)
        : tracePath(folder.file("trace.jsonl")),
          process(withProgram(tracePath, std::move(arguments)), folder.file("output.txt")) {}
    // Static because it runs while the object is still being constructed; it depends on its
    // parameters alone.
    static std::vector<std::string> withProgram(const std::string& trace,
                                                std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {STAND_IN_PROGRAM, "--headless", "--trace", trace});
        return arguments;
    }
    // Reads the file afresh on each call. The exit record can be relied on only once the process
    // has been waited for.
    std::vector<std::string> trace() const {
        return testing_support::linesOf(testing_support::readFile(tracePath));
    }
    std::string tracePath;
    testing_support::BackgroundProcess process;
};

TEST(HeadlessBackend, WithoutAFrameBudgetTheRunEndsOneIntervalAfterItsLastAction) {
    struct Case {
        std::string script;
        std::vector<std::string> arguments;
        std::int64_t frames; // frames 0..frames-1 run
    };
    // An empty script still gets one frame. A key in interval 3 is followed by that interval's
    // frame, so frames 0 to 3 run and the exit comes at 160. A report is taken after its frame, so
    // the one for frame 6 leaves another whole interval to run: frames 0 to 7, with the exit at
    // 320.
    const Case cases[] = {
        {"", {}, 1},
        {"3 key LEFT\n", {}, 4},
        {"2 key LEFT\n", {"--memory-report", "6:MEMORY"}, 8},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        std::vector<std::string> arguments = {"--script", folder.write("s.txt", c.script)};
        for (const std::string& argument : c.arguments) {
            // The table is built before the case's folder exists, so the report's path is filled
            // in here.
            arguments.push_back(argument == "6:MEMORY" ? "6:" + folder.file("m.txt") : argument);
        }
        BackgroundRun run(folder, arguments);
        ASSERT_EQ(run.process.waitForExit(), 7) << c.script << " never ended";
        std::vector<std::string> trace = run.trace();
        std::vector<std::int64_t> frames;
        for (const std::string& frame : testing_support::callsOf(trace, "Frame")) {
            frames.push_back(testing_support::timeOf(frame));
        }
        EXPECT_EQ(frames.size(), static_cast<std::size_t>(c.frames)) << c.script;
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.back(),
                  "{\"t\":" + std::to_string(c.frames * 40) + ",\"call\":\"exit\",\"code\":7}");
    }
}

TEST(HeadlessBackend, AnInterruptOrTerminationClosesTheProgramAsItsWindowCloses) {
    for (int signal : {SIGINT, SIGTERM}) {
        TemporaryFolder folder;
        // The budget is the largest the option accepts, so that the signal and not the budget ends
        // the run.
        BackgroundRun run(folder, {"--frames", "1000000000"});
        // The trace file shows that the run has begun. A signal sent earlier could meet the
        // default action, which kills the process without an exit record.
        ASSERT_TRUE(testing_support::waitForFile(run.tracePath)) << "the run did not start";
        run.process.signal(signal);
        EXPECT_EQ(run.process.waitForExit(), 7) << "signal " << signal;
        std::vector<std::string> trace = run.trace();
        ASSERT_FALSE(trace.empty());
        // The time in the record depends on when the signal arrived, so only the call and its code
        // are compared.
        EXPECT_NE(trace.back().find("\"call\":\"exit\",\"code\":7"), std::string::npos)
            << trace.back();
    }
}

TEST(HeadlessBackend, TakesScreenshotsOfTheWholeScreenAfterTheirFrame) {
    TemporaryFolder folder;
    std::string early = folder.file("early.png");
    std::string never = folder.file("never.png");
    // Three frames are 0 to 2: the first screenshot is reached and the one for frame 9 is not.
    Outcome run = runStandIn(folder, "",
                             {"--frames", "3", "--screen", "320x240", "--screenshot", "0:" + early,
                              "--screenshot", "9:" + never});
    EXPECT_EQ(run.exitCode, 7);
    testing_support::Image image;
    ASSERT_TRUE(testing_support::readPng(early, image));
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 240);
    // The taskbar is drawn, and the stand-in's title in white on it.
    EXPECT_NE(image.at(1, 1), 0u);
    // Comparing all of the error output shows that the missed screenshot is reported once and the
    // successful one says nothing. The exit code above stays 7, so a missed frame does not fail
    // the run.
    EXPECT_EQ(run.errors, "emulator: --screenshot 9: the program ended before that frame\n");
}

TEST(HeadlessBackend, MemoryReportsAppendTheResidentSizeAfterTheirFrames) {
    TemporaryFolder folder;
    std::string path = folder.file("memory.txt");
    // The three reports share one file, so finding both 1 and 4 in it proves that the later report
    // adds to the earlier one instead of replacing it.
    Outcome run = runStandIn(folder, "",
                             {"--frames", "5", "--memory-report", "1:" + path, "--memory-report",
                              "4:" + path, "--memory-report", "9:" + path});
    EXPECT_EQ(run.exitCode, 7) << run.errors;
    std::ifstream file(path);
    std::vector<std::int64_t> frames;
    std::int64_t frame = 0;
    std::int64_t bytes = 0;
    while (file >> frame >> bytes) {
        frames.push_back(frame);
        // 1 << 20 is one mebibyte, a floor that a resident size given in kilobytes or pages would
        // be likely to miss.
        EXPECT_GT(bytes, 1 << 20);
    }
    // Frame 9 never ran.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 4}));
}

TEST(HeadlessBackend, AnOutputThatCannotBeWrittenWholeFailsTheRunNamingPathAndReason) {
    TemporaryFolder folder;
    std::string fullImage = folder.file("full.png");
    // On Linux /dev/full can be opened, but writes to it fail with ENOSPC, so the failure arises
    // while writing and not on opening. The link gives the device a name ending in .png.
    ASSERT_EQ(symlink("/dev/full", fullImage.c_str()), 0);
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"--trace", "/dev/full"}, "emulator: --trace: cannot write '/dev/full': "},
        {{"--screenshot", "1:" + fullImage},
         "emulator: --screenshot 1: cannot write the image '" + fullImage + "': "},
        {{"--memory-report", "1:/dev/full"},
         "emulator: --memory-report 1: cannot write '/dev/full': "},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        // Frames 0 to 2 run, so the outputs asked for after frame 1 are reached.
        arguments.insert(arguments.end(), {"--frames", "3"});
        Outcome run = runStandIn(folder, "", arguments);
        EXPECT_EQ(run.exitCode, 1) << c.message;
        // The whole error text must match, so a second message, for instance from closing the file
        // after the failed write, would fail the test.
        EXPECT_EQ(run.errors, c.message + std::strerror(ENOSPC) + "\n") << "said once, plainly";
    }
}

// Past a file-size limit (ulimit -f, 512-byte blocks) a write fails as on a full disk: one line,
// exit code 1, and a screenshot or report keeps its earlier bytes with nothing left beside it. The
// trace is a log written as it goes, so that a run that dies keeps what it traced: it is cut short.
TEST(HeadlessBackend, AFileSizeLimitFailsTheRunAsAFullDiskDoesAndKeepsTheOldOutput) {
    struct Case {
        const char* option;
        std::string value; // after "1:" for a frame's output
        std::string old;   // the output's bytes before the run; kept unless empty
    };
    // The limit is 512 bytes. The old report is 510 + 1 = 511 bytes, so it fits but leaves room
    // for a single byte and the appended line must cross the limit. The trace gets there through
    // its 40 frame records, at more than 20 bytes each.
    const Case cases[] = {
        {"--screenshot", "shot.png", "an earlier picture"},
        {"--memory-report", "memory.txt", std::string(510, '#') + '\n'},
        {"--trace", "trace.jsonl", ""},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        std::string output = folder.write(c.value, c.old.empty() ? "x" : c.old);
        const bool framed = std::string(c.option) != "--trace";
        // The shell takes the program as $0 and the remaining strings as $@. Its exec replaces the
        // shell, so the status is the program's own. Going through runProgram instead of
        // runStandIn also keeps a script file out of the folder, which the file count below relies
        // on.
        testing_support::ProgramRun run = testing_support::runProgram(
            {"/bin/sh", "-c", "ulimit -f 1 && exec \"$0\" \"$@\"", STAND_IN_PROGRAM, "--headless",
             "--frames", "40", c.option, framed ? "1:" + output : output});
        const std::string name = framed ? std::string(c.option) + " 1" : c.option;
        // Crossing the limit raises SIGXFSZ, which kills a process by default. A status of 1 with
        // a message therefore requires that the signal does not end the program, so that the write
        // can return EFBIG.
        EXPECT_EQ(run.status, 1) << c.option << ": " << run.errorOutput;
        EXPECT_NE(run.errorOutput.find("emulator: " + name + ": cannot write "), std::string::npos)
            << run.errorOutput;
        // The first mention of the reason, plus its length and one newline, must reach exactly to
        // the end of the output, so nothing follows it.
        EXPECT_EQ(run.errorOutput.find(std::strerror(EFBIG)) + std::strlen(strerror(EFBIG)) + 1,
                  run.errorOutput.size())
            << "one line: " << run.errorOutput;
        if (!c.old.empty()) {
            EXPECT_EQ(testing_support::readFile(output), c.old) << c.option;
        }
        int files = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator(folder.path)) {
            ++files;
        }
        // A temporary file left by the abandoned write would raise the count to 2.
        EXPECT_EQ(files, 1) << c.option << ": nothing beside the output";
    }
}

TEST(HeadlessBackend, AnOutputNamingAnInputOfTheRunIsRefusedBeforeAnythingIsWritten) {
    namespace fs = std::filesystem;
    TemporaryFolder folder;
    fs::path base = folder.path;
    // A copy of the program with a copy of one of its libraries, so nothing of the build is at
    // risk.
    fs::path program = base / "bin" / "stand-in";
    fs::create_directories(program.parent_path());
    fs::copy_file(STAND_IN_PROGRAM, program);
    fs::path library = base / "lib" / "libHandsetSdk_1.so";
    fs::create_directories(library.parent_path());
    fs::copy_file(fs::path(STAND_IN_PROGRAM).parent_path() / library.filename(), library);
    // The device's view of the program's folder, with a data file beside the program.
    fs::path root = base / "device";
    // Joining an absolute path with / would discard root, so relative_path drops the leading slash
    // first: a program in /a/bin has its data under device/a/bin.
    fs::path beside = root / program.parent_path().relative_path() / "Data.txt";
    testing_support::writeFile(beside, "data the program reads\n");
    std::string script = folder.write("s.txt", "1 key LEFT\n");
    // These links give the script and the program other names, so the check has to recognise the
    // same file behind a different path; comparing the strings would miss it.
    fs::create_hard_link(script, base / "hard-link.txt");
    fs::create_symlink(script, base / "script.png");
    fs::create_symlink(program, base / "program-link");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"--trace", base / "hard-link.txt"},
         "--trace: '" + (base / "hard-link.txt").string() + "' is the script"},
        {{"--screenshot", "1:" + (base / "script.png").string()},
         "--screenshot 1: '" + (base / "script.png").string() + "' is the script"},
        {{"--memory-report", "1:" + script}, "--memory-report 1: '" + script + "' is the script"},
        {{"--trace", base / "program-link"}, "is the program"},
        {{"--trace", library}, "is a library of the program"},
        {{"--trace", beside}, "is a file beside the program"},
    };
    std::string libraryBytes = testing_support::readFile(library);
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {program,    "--headless", "--frames",      "3",
                                              "--script", script,       "--device-root", root};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        // The library path makes the loader take the copy in lib, so that copy is the library the
        // run must protect.
        testing_support::ProgramRun run = testing_support::runProgram(
            arguments, {"LD_LIBRARY_PATH=" + library.parent_path().string()});
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.errorOutput.find(c.message + ", which this run reads\n"), std::string::npos)
            << run.errorOutput;
        // Refusal must come before an output is opened for writing, since opening could already
        // truncate the input.
        EXPECT_EQ(testing_support::readFile(script), "1 key LEFT\n");
        EXPECT_EQ(testing_support::readFile(beside), "data the program reads\n");
        EXPECT_EQ(testing_support::readFile(library), libraryBytes);
    }
    // A new file, and one that is no input, are written as before.
    for (const std::string& trace :
         {(base / "new.jsonl").string(), folder.write("old.jsonl", "x")}) {
        // An existing file is no obstacle in itself: old.jsonl already holds a byte and is still
        // accepted, as it is not an input of the run.
        testing_support::ProgramRun run = testing_support::runProgram(
            {program, "--headless", "--frames", "3", "--trace", trace, "--device-root", root},
            {"LD_LIBRARY_PATH=" + library.parent_path().string()});
        EXPECT_EQ(run.status, 7) << run.errorOutput;
    }
}

// The script mixes input, a wait that skips ahead and a tap, and the runs use separate folders, so
// neither the folder's path nor real time may leak into the trace.
TEST(HeadlessBackend, TheSameCommandGivesTheSameTrace) {
    TemporaryFolder first;
    TemporaryFolder second;
    const char* script = "1 key RETURN\n3 deactivate\n20 activate\n22 tap 5 5\n";
    Outcome a = runStandIn(first, script, {"--frames", "30"});
    Outcome b = runStandIn(second, script, {"--frames", "30"});
    // Without this, two runs that traced nothing would count as equal.
    EXPECT_FALSE(a.traceText.empty());
    EXPECT_EQ(a.traceText, b.traceText);
}

TEST(HeadlessBackend, BadOptionsStopBeforeTheProgramStarts) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The messages are fragments to search for. Some begin with a colon because a name that the
    // table cannot know stands before it.
    const Case cases[] = {
        {{"--frames", "-3"}, "--frames: expected a number of frames 1..1000000000\n"},
        {{"--rotation", "33"}, "--rotation: expected 0, 90, 180 or 270\n"},
        {{"--trace", "/no/such/folder/t.jsonl"},
         "--trace: cannot write '/no/such/folder/t.jsonl': No such file or directory\n"},
        {{"--fail", "CreateWindowExW"},
         "--fail: unknown call 'CreateWindowExW' (--help lists the calls that can fail)\n"},
        {{"--registry-angle", "dword:ninety"}, "--registry-angle: expected DEGREES, dword:N, "},
        {{"--memory-report", "3"}, "--memory-report: expected FRAME:FILE\n"},
        {{"--script", "BAD"}, ":3: expected tap X Y (client coordinates, whole numbers)\n"},
        {{"--foo"}, ": unknown option '--foo' (try --help)\n"},
        {{"--version=2"}, ": --version: takes no value\n"},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        std::vector<std::string> arguments = {"--headless"};
        for (const std::string& argument : c.arguments) {
            // The faulty entry is the third line of the file; the blank second line must be
            // counted for the message to say 3.
            arguments.push_back(argument == "BAD" ? folder.write("bad.txt", "1 key UP\n\n3 tap 1\n")
                                                  : argument);
        }
        Outcome run = testing_support::runTraced(STAND_IN_PROGRAM, arguments, folder);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        // Not even an exit record is written, which shows that the program itself never started.
        EXPECT_TRUE(run.trace.empty()) << c.message;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        // One line, naming the program first.
        EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
    }
}

TEST(HeadlessBackend, HelpAndVersionAnswerOnStandardOutputBeforeAnythingRuns) {
    testing_support::ProgramRun version =
        testing_support::runProgram({STAND_IN_PROGRAM, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "vantrel " VANTREL_VERSION "\n");
    EXPECT_EQ(version.errorOutput, "");

    testing_support::ProgramRun help = testing_support::runProgram({STAND_IN_PROGRAM, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.errorOutput, "");
    // rfind with position 0 matches only at the very start, so nothing may precede the usage line.
    EXPECT_EQ(help.output.rfind("usage: vantrel [options] [-- program arguments]\n", 0), 0u);
    // The leading newline and two spaces require each option to open its own line, so a mention
    // inside another option's description does not count.
    for (const char* shown : {"\n  --headless ", "\n  --fail CALL[:N] ", "\n  --version ",
                              "\n  --scale K ", "SmiHapticsClose\n"}) {
        EXPECT_NE(help.output.find(shown), std::string::npos) << shown;
    }
    std::istringstream lines(help.output);
    for (std::string line; std::getline(lines, line);) {
        // Keeps the help readable on a terminal 80 columns wide; getline has already removed the
        // newline, so 80 is the visible width.
        EXPECT_LE(line.size(), 80u) << line;
    }
}

} // namespace
