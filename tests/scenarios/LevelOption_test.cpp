// vantrel --level: the device shows the chosen file as the level beside the program, and the
// program reads it through the device's file API as it reads its own.
#include "Scenario.h"

#include "tests/support/LevelFile.h"
#include "tests/support/ProcessTesting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace {

using namespace scenario;

constexpr char kTwoBubbles[] = "a 32 32 1\r\nb 96 32 2\r\n";
// Background, the level's bubbles, the launcher bubble and the two aim marks.
constexpr std::size_t kTwoBubblesBlits = 1 + 2 + 1 + 2;

std::string emptyFolder(const TemporaryFolder& folder, const std::string& name) {
    std::filesystem::create_directories(folder.path / name);
    return folder.file(name);
}

TEST(LevelOption, TheChosenFileIsTheLevelWhateverTheDeviceRootHolds) {
    struct Case {
        const char* what;
        bool relative;
        bool deviceRootHasItsOwn;
    };
    const Case cases[] = {
        {"an absolute path, the program's own level", false, false},
        {"a relative path", true, false},
        {"an empty device root", false, true},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        std::string level = folder.write("mine.txt", testing_support::utf16le(kTwoBubbles));
        std::vector<std::string> arguments = {"--frames", "3", "--level",
                                              c.relative ? std::filesystem::relative(level).string()
                                                         : level};
        if (c.deviceRootHasItsOwn) {
            arguments.insert(arguments.end(), {"--device-root", emptyFolder(folder, "device")});
        }
        Outcome run = play(folder, "", arguments);
        EXPECT_EQ(run.exitCode, 0) << c.what << ": " << run.errors;
        EXPECT_EQ(run.errors, "") << c.what;
        EXPECT_EQ(spriteBlits(run, 0).size(), kTwoBubblesBlits) << c.what;
    }
}

// The level is read again on every restart, from the same file: a shot that lands below a bubble
// under the launcher line restarts the level.
TEST(LevelOption, ARestartReadsTheChosenFileAgain) {
    TemporaryFolder folder;
    std::string level =
        folder.write("mine.txt", testing_support::utf16le("b 100 470 1\r\nb 256 100 2\r\n"));
    Outcome run = play(folder, "1 key RETURN\n", {"--frames", "30", "--level", level});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(callsOf(run, "SmiLedTurnOn").size(), 1u) << "the shot landed once";
    EXPECT_EQ(spritesOf(run, 29), spritesOf(run, 0));
}

TEST(LevelOption, ALevelThatCannotBePlayedIsOneLineAndExitCodeTwo) {
    TemporaryFolder folder;
    std::string level = folder.write("mine.txt", testing_support::utf16le(kTwoBubbles));
    std::string pipe = folder.file("pipe.txt");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"--level", folder.file("missing.txt")},
         "vantrel: --level: no file '" + folder.file("missing.txt") + "'\n"},
        {{"--level", "no-such-level"},
         "vantrel: --level: no file 'no-such-level' and no installed level of that name"},
        {{"--level", folder.path.string()},
         "vantrel: --level: cannot read '" + folder.path.string() + "': a folder, not a file\n"},
        {{"--level", pipe}, "vantrel: --level: cannot read '" + pipe + "': not a regular file\n"},
        {{"--level="},
         "vantrel: --level: expected a level file or the name of an installed level\n"},
        // An output over the level would destroy it.
        {{"--level", level, "--trace", level},
         "vantrel: --trace: '" + level + "' is the level (--level), which this run reads\n"},
    };
    for (const Case& c : cases) {
        Outcome run = play(folder, "", c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.error;
        EXPECT_EQ(run.errors.rfind(c.error, 0), 0u) << run.errors;
        EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
    }
    EXPECT_EQ(testing_support::readFile(level), testing_support::utf16le(kTwoBubbles));
}

// A device root with the level at its top reads nothing there: the program reads the file beside
// itself. The run says so, and how to play that level; where nothing is amiss it says nothing.
TEST(LevelOption, ALevelAtTheTopOfTheDeviceRootIsNotReadAndTheRunSaysWhy) {
    TemporaryFolder folder;
    std::string root = emptyFolder(folder, "device");
    testing_support::writeFile(root + "/Level-0.txt", testing_support::utf16le(kTwoBubbles));
    Outcome run = play(folder, "", {"--frames", "1", "--device-root", root});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(spriteBlits(run, 0).size(), 3u) << "only the background and the aim marks";
    std::string beside = root + std::filesystem::path(VANTREL_PROGRAM).parent_path().string();
    EXPECT_EQ(run.errors,
              "vantrel: --device-root: the program reads its level beside itself, at '" + beside +
                  "/Level-0.txt', not '" + root + "/Level-0.txt': to play that one, add --level " +
                  root + "/Level-0.txt\n");

    for (const std::vector<std::string>& quiet :
         {std::vector<std::string>{"--device-root", deviceRootWithLevel(folder, kTwoBubbles)},
          std::vector<std::string>{"--device-root", root, "--level", root + "/Level-0.txt"}}) {
        std::vector<std::string> arguments = {"--frames", "1"};
        arguments.insert(arguments.end(), quiet.begin(), quiet.end());
        Outcome played = play(folder, "", arguments);
        EXPECT_EQ(played.errors, "");
        EXPECT_EQ(spriteBlits(played, 0).size(), kTwoBubblesBlits);
    }
}

} // namespace
