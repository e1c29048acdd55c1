/*
 * Checks how command line arguments become an Options and which message a refused argument gives.
 * parse puts a program name in front and calls parseOptions, while the fixture supplies a folder
 * for scripts and output paths. Accepted command lines are checked field by field, refused ones by
 * the start of their error text. Scripts are read during parsing, so a test has to write its
 * script file before it calls parse.
 */
#include "emulator/Options.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace emulator {
namespace {

// Takes the arguments by value because it adds the program name to them. That insertion must come
// before the loop: argv borrows pointers from the strings, and growing the vector later could
// leave them dangling. No null closes argv, so parseOptions has to go by the count.
bool parse(std::vector<std::string> arguments, Options& options, std::string& error) {
    arguments.insert(arguments.begin(), "vantrel");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    return parseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

// GoogleTest makes a new fixture object for each test, so files written by one test are not in the
// folder object of the next.
class OptionsTest : public ::testing::Test {
  protected:
    testing_support::TemporaryFolder folder;
};

TEST_F(OptionsTest, DefaultsDescribeAPlainPortraitDevice) {
    Options options;
    std::string error;
    ASSERT_TRUE(parse({}, options, error));
    EXPECT_FALSE(options.headless);
    EXPECT_FALSE(options.frames);
    EXPECT_EQ(options.screenWidth, 240);
    EXPECT_EQ(options.screenHeight, 320);
    EXPECT_EQ(options.dpi, 96);
    EXPECT_EQ(options.rotation, 0);
    EXPECT_FALSE(options.accelerometer);
    // These four are on unless a --no- option turns them off; the accelerometer is the reverse and
    // starts off.
    EXPECT_TRUE(options.opticalMouse && options.wheel && options.haptics && options.led);
    EXPECT_EQ(options.scale, 2);
    EXPECT_FALSE(options.mouseTilt || options.accelerometerRefused || options.help ||
                 options.version);
}

TEST_F(OptionsTest, ReadsEveryOptionInBothSpellings) {
    std::string script = folder.write("s.txt", "3 key LEFT\n");
    Options options;
    std::string error;
    // Mixes "--name value" with "--name=value". Nothing here may be refused, as a single bad
    // argument would fail the whole parse.
    ASSERT_TRUE(parse({"--headless",
                       "--frames",
                       "250",
                       "--script=" + script,
                       "--screen",
                       "480x640",
                       "--dpi=192",
                       "--rotation=90",
                       "--tilt",
                       "0.25,-1,0",
                       "--no-optical-mouse",
                       "--no-wheel",
                       "--no-haptics",
                       "--no-led",
                       "--trace",
                       folder.file("t.jsonl"),
                       "--screenshot",
                       "100:" + folder.file("a.png"),
                       "--screenshot=0:" + folder.file("b.png"),
                       "--device-root",
                       folder.path.string(),
                       "--level=spiral",
                       "--scale=3",
                       "--mouse-tilt",
                       "--fail",
                       "CreateSurface:2",
                       "--fail=ReadFile",
                       "--registry-angle",
                       "sz:90",
                       "--memory-report",
                       "1000:" + folder.file("memory.txt"),
                       "--help",
                       "--version",
                       "--",
                       "-x",
                       "y\xC3\xA9"},
                      options, error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(*options.frames, 250);
    ASSERT_EQ(options.script.size(), 1u);
    EXPECT_EQ(options.script[0].frame, 3);
    EXPECT_EQ(options.screenWidth, 480);
    EXPECT_EQ(options.screenHeight, 640);
    EXPECT_EQ(options.dpi, 192);
    EXPECT_EQ(options.rotation, 90);
    // No option asks for the accelerometer by name; --tilt brought it in.
    EXPECT_TRUE(options.accelerometer);
    EXPECT_EQ(options.tilt[0], 0.25f);
    EXPECT_EQ(options.tilt[1], -1.0f);
    EXPECT_FALSE(options.opticalMouse || options.wheel || options.haptics || options.led);
    EXPECT_EQ(options.tracePath, folder.file("t.jsonl"));
    // A repeated --screenshot adds to the list in command line order, not sorted by frame: 100
    // stays ahead of 0.
    ASSERT_EQ(options.screenshots.size(), 2u);
    EXPECT_EQ(options.screenshots[0].frame, 100);
    EXPECT_EQ(options.screenshots[1].path, folder.file("b.png"));
    EXPECT_EQ(options.deviceRoot, folder.path.string());
    EXPECT_EQ(options.level, "spiral");
    ASSERT_EQ(options.faults.size(), 2u);
    EXPECT_EQ(options.faults[0].call, machine::FaultableCall::CreateSurface);
    EXPECT_EQ(options.faults[0].nth, 2);
    EXPECT_EQ(options.faults[1].call, machine::FaultableCall::ReadFile);
    // Without ":N" the count is 0. A written "ReadFile:0" is refused, so 0 can only mean that no
    // number was given.
    EXPECT_EQ(options.faults[1].nth, 0);
    ASSERT_TRUE(options.registryAngle.has_value());
    // Six bytes are '9', '0' and a closing null as UTF-16, two bytes each.
    EXPECT_EQ(options.registryAngle->data.size(), 6u);
    ASSERT_EQ(options.memoryReports.size(), 1u);
    EXPECT_EQ(options.memoryReports[0].frame, 1000);
    EXPECT_EQ(options.memoryReports[0].path, folder.file("memory.txt"));
    // After "--" the arguments are no longer options, so "-x" is kept as text, and a space joins
    // it to the next one. The bytes C3 A9 become the single unit U+00E9.
    EXPECT_EQ(options.commandLine, u"-x y\u00E9"); // UTF-8 arguments reach it as UTF-16
    EXPECT_EQ(options.scale, 3);
    EXPECT_TRUE(options.mouseTilt);
    // Both only set a flag: parsing goes on and still succeeds.
    EXPECT_TRUE(options.help && options.version);
}

TEST_F(OptionsTest, TheAccelerometerExistsOnlyWhenTiltIsUsed) {
    std::string tilting = folder.write("tilt.txt", "5 tilt 0 1 0\n");
    struct Case {
        std::vector<std::string> arguments;
        bool accelerometer;
    };
    // Tilt may come from --tilt or from a tilt event inside a script. --no-accelerometer beats
    // either one, whether it stands after the tilt option or before it.
    const Case cases[] = {
        {{"--script", folder.write("keys.txt", "5 key LEFT\n")}, false},
        {{"--script", tilting}, true},
        {{"--tilt", "0,0,-1"}, true},
        {{"--tilt", "0,0,-1", "--no-accelerometer"}, false},
        {{"--no-accelerometer", "--script", tilting}, false},
    };
    for (const Case& c : cases) {
        Options options;
        std::string error;
        ASSERT_TRUE(parse(c.arguments, options, error)) << error;
        EXPECT_EQ(options.accelerometer, c.accelerometer) << c.arguments.back();
        // The refusal is recorded apart from the result: the key-only script also ends without an
        // accelerometer, yet nobody refused one.
        bool refused = std::find(c.arguments.begin(), c.arguments.end(), "--no-accelerometer") !=
                       c.arguments.end();
        EXPECT_EQ(options.accelerometerRefused, refused) << c.arguments.back();
    }
}

TEST_F(OptionsTest, BadOptionsGiveOneLineNamingTheOption) {
    // The first line is valid and the second is not, so the expected ":2" shows that script lines
    // count from 1.
    std::string badScript = folder.write("bad.txt", "0 key LEFT\n7 fly\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Range checks sit just outside the limits, such as 95 and 769 for 96..768. An empty value as
    // in "--trace=" gets a different message from a value left out as in "--frames". The device
    // files have no end, so reading must stop at the limit instead of waiting for the end of the
    // file.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"stray"}, "unknown option 'stray'"},
        {{"--frames"}, "--frames: missing value"},
        {{"--frames", "0"}, "--frames: expected a number of frames"},
        {{"--frames", "12x"}, "--frames: expected a number of frames"},
        {{"--headless=1"}, "--headless: takes no value"},
        {{"--screen", "240"}, "--screen: expected WIDTHxHEIGHT"},
        {{"--screen", "240x320x1"}, "--screen: expected WIDTHxHEIGHT"},
        {{"--screen", "10x320"}, "--screen: expected WIDTHxHEIGHT"},
        {{"--screen", "240x99999"}, "--screen: expected WIDTHxHEIGHT"},
        {{"--dpi", "95"}, "--dpi: expected dots per inch 96..768"},
        {{"--dpi", "769"}, "--dpi: expected dots per inch 96..768"},
        {{"--dpi", "1.5"}, "--dpi: expected dots per inch 96..768"},
        {{"--rotation", "45"}, "--rotation: expected 0, 90, 180 or 270"},
        {{"--scale", "0"}, "--scale: expected a whole factor 1..16"},
        {{"--scale", "17"}, "--scale: expected a whole factor 1..16"},
        {{"--tilt", "1,2"}, "--tilt: expected X,Y,Z"},
        {{"--tilt", "1,2,3,"}, "--tilt: expected X,Y,Z"},
        {{"--trace="}, "--trace: expected a file"},
        {{"--screenshot", "100"}, "--screenshot: expected FRAME:FILE.png"},
        {{"--screenshot", "x:a.png"}, "--screenshot: expected FRAME:FILE.png"},
        {{"--screenshot", "1:a.bmp"}, "--screenshot: expected FRAME:FILE.png"},
        {{"--screenshot", "1:/no/such/folder/a.png"}, "--screenshot: no folder '/no/such/folder'"},
        {{"--device-root", folder.file("missing")}, "--device-root: expected an existing folder"},
        {{"--script", folder.file("missing.txt")}, "--script: cannot read"},
        {{"--level="}, "--level: expected a level file or the name of an installed level"},
        {{"--fail", "Create Surface"}, "--fail: expected CALL or CALL:N"},
        {{"--fail", "ReadFile:0"}, "--fail: expected CALL or CALL:N"},
        {{"--fail", "ReadFileW"}, "--fail: unknown call 'ReadFileW' (--help lists"},
        {{"--fail=createsurface:2"}, "--fail: unknown call 'createsurface'"},
        {{"--registry-angle", "word:90"}, "--registry-angle: expected DEGREES, dword:N"},
        {{"--registry-angle", "binary:5a0"}, "--registry-angle: expected DEGREES, dword:N"},
        {{"--registry-angle"}, "--registry-angle: missing value"},
        {{"--script", folder.path.string()}, "--script: cannot read"},
        {{"--memory-report", "memory.txt"}, "--memory-report: expected FRAME:FILE"},
        {{"--memory-report", "5:"}, "--memory-report: expected FRAME:FILE"},
        {{"--memory-report", "5:/no/such/folder/m.txt"},
         "--memory-report: no folder '/no/such/folder'"},
        {{"--script", badScript}, badScript + ":2: unknown event 'fly'"},
        {{"--script", "/dev/zero"}, "--script: '/dev/zero' holds more than 16 MiB"},
        {{"--script", "/dev/urandom"}, "--script: '/dev/urandom' holds more than 16 MiB"},
    };
    for (const Case& c : cases) {
        Options options;
        std::string error;
        EXPECT_FALSE(parse(c.arguments, options, error)) << c.arguments[0];
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Messages above may therefore stop early, as "(--help lists" does, and leave the
        // rest of the wording free.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.arguments[0] << " -> " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST_F(OptionsTest, AScriptMayHoldUpTo16MiB) {
    // 16 << 20 is 16777216 bytes, which is 524288 lines of 32 bytes.
    constexpr std::size_t kMost = 16 << 20;
    const std::string line = "# one comment line of 32 bytes.\n";
    static_assert(kMost % 32 == 0, "whole lines up to the limit");
    std::string whole;
    while (whole.size() < kMost) {
        whole += line;
    }
    for (std::size_t size : {kMost, kMost + 1}) {
        Options options;
        std::string error;
        // The extra byte is a '#', which begins a comment of its own after the last newline. The
        // longer script is thus still well formed, and its size is the one reason to refuse it.
        std::string script =
            folder.write("long.txt", whole.substr(0, kMost) + std::string(size - kMost, '#'));
        // One check covers both sides of the limit: 16777216 bytes must parse and 16777217 must
        // not.
        EXPECT_EQ(parse({"--script", script}, options, error), size == kMost) << size << error;
    }
}

} // namespace
} // namespace emulator
