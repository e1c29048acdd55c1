// What the program does when a piece of the device is missing or a platform call fails: it runs
// on with what it could set up, and the trace shows exactly the degraded behaviour.
#include "Scenario.h"

#include "tests/support/LevelFile.h"
#include "tests/support/ProcessTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace scenario {
namespace {

std::vector<std::int64_t> timesOf(const Outcome& run, const std::string& call) {
    std::vector<std::int64_t> times;
    for (const std::string& line : callsOf(run, call)) {
        times.push_back(timeOf(line));
    }
    return times;
}

// A frame's sprite blits without their time, to compare frames of different moments.
std::vector<std::string> arguments(std::vector<std::string> base, const std::string& extra) {
    std::istringstream words(extra);
    for (std::string word; words >> word;) {
        base.push_back(word);
    }
    return base;
}

std::string emptyDeviceRoot(const TemporaryFolder& folder) {
    std::filesystem::path root = folder.path / "device";
    std::filesystem::create_directories(root);
    return root.string();
}

TEST(Failures, WithoutADisplayTheGameStepsAt25FramesPerSecondAndDrawsNothing) {
    for (const char* fault : {"DirectDrawCreate", "SetCooperativeLevel", "CreateSurface:1"}) {
        TemporaryFolder folder;
        Outcome run =
            play(folder, "3 key RETURN\n", {"--frames", "10", "--tilt", "0,1,0", "--fail", fault});
        EXPECT_EQ(run.exitCode, 0) << fault << ": " << run.errors;
        EXPECT_TRUE(callsOf(run, "CreateSurface").empty()) << fault;
        EXPECT_TRUE(callsOf(run, "Blt").empty()) << fault;
        // The tilt is read once a frame, and the shot of frame 3 fires and pulses.
        EXPECT_EQ(timesOf(run, "SmiAccelerometerGetVector"), frameTimesBetween(0, 9)) << fault;
        EXPECT_EQ(timesOf(run, "SmiHapticsPlayNotes"), std::vector<std::int64_t>{120}) << fault;
    }
}

TEST(Failures, WithoutABackBufferThereIsNoSpriteSurfaceAndNoBlit) {
    TemporaryFolder folder;
    Outcome run = play(folder, "3 key RETURN\n",
                       {"--frames", "10", "--tilt", "0,1,0", "--fail", "CreateSurface:2"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    std::vector<std::string> surfaces = callsOf(run, "CreateSurface");
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(fieldOf(surfaces[0], "primary"), "true");
    EXPECT_TRUE(callsOf(run, "Blt").empty());
    EXPECT_EQ(timesOf(run, "SmiAccelerometerGetVector"), frameTimesBetween(0, 9));
}

TEST(Failures, WithoutASpriteSurfaceFramesAreClearedAndPresentedWithoutSprites) {
    TemporaryFolder folder;
    Outcome run = play(folder, "", {"--frames", "5", "--fail", "CreateSurface:3"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(callsOf(run, "CreateSurface").size(), 2u);
    EXPECT_EQ(presentTimes(run), frameTimesBetween(0, 4));
    for (std::size_t frame = 0; frame < 5; ++frame) {
        EXPECT_TRUE(spriteBlits(run, frame).empty()) << frame;
    }
}

// The sprite surface keeps what DirectDraw made it with: every blit still happens, from a blank
// sheet, so the board shows nothing but that content.
TEST(Failures, WithoutTheSpriteSheetFramesAreDrawnFromTheSurfacesInitialContent) {
    TemporaryFolder reference;
    Outcome normal = play(reference, "", {"--frames", "3"});
    for (const char* fault : {"LoadImageW", "GetDC"}) {
        TemporaryFolder folder;
        std::string shot = folder.file("frame.png");
        Outcome run =
            play(folder, "", {"--frames", "3", "--fail", fault, "--screenshot", "1:" + shot});
        EXPECT_EQ(run.exitCode, 0) << fault << ": " << run.errors;
        EXPECT_EQ(callsOf(run, "Blt"), callsOf(normal, "Blt")) << fault;
        Image image;
        ASSERT_TRUE(readPng(shot, image)) << fault;
        std::uint32_t first = image.at(0, 26);
        int other = 0;
        for (int y = 26; y < 294; ++y) {
            for (int x = 0; x < 240; ++x) {
                other += image.at(x, y) != first;
            }
        }
        EXPECT_EQ(other, 0) << fault;
    }
}

TEST(Failures, WithoutAClipperFramesAreStillPresented) {
    TemporaryFolder reference;
    TemporaryFolder folder;
    Outcome normal = play(reference, "", {"--frames", "3"});
    Outcome run = play(folder, "", {"--frames", "3", "--fail", "CreateClipper"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(callsOf(run, "Blt"), callsOf(normal, "Blt"));
}

TEST(Failures, WithoutAMenuBarTheAcceleratorsStillWorkAndClosingExitsZero) {
    TemporaryFolder folder;
    Outcome run = play(folder, "1 softkey left\n3 ctrl A\n6 dialog ok\n9 ctrl Q\n",
                       {"--frames", "20", "--fail", "SHCreateMenuBar"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    std::vector<std::int64_t> expected = frameTimesBetween(0, 2);
    for (std::int64_t t : frameTimesBetween(6, 8)) {
        expected.push_back(t);
    }
    EXPECT_EQ(presentTimes(run), expected);
    EXPECT_EQ(run.trace.back(), R"({"t":360,"call":"exit","code":0})");

    TemporaryFolder closing;
    Outcome closed = play(closing, "4 close\n", {"--frames", "20", "--fail", "SHCreateMenuBar"});
    EXPECT_EQ(closed.exitCode, 0) << closed.errors;
    EXPECT_EQ(closed.trace.back(), R"({"t":160,"call":"exit","code":0})");
}

// The tilt (1, 1, 0) aims at -45 degrees unrotated and at +45 degrees for a rotation of 90, so
// the aim marks show which angle the program read.
TEST(Failures, AMissingOrUnreadableRotationAngleCountsAsZero) {
    auto marksWith = [](const std::string& extra) {
        TemporaryFolder folder;
        Outcome run = play(folder, "", arguments({"--frames", "2", "--tilt", "1,1,0"}, extra));
        EXPECT_EQ(run.exitCode, 0) << extra << ": " << run.errors;
        return aimMarks(run, 1);
    };
    const std::vector<std::string> unrotated = marksWith("--registry-angle 0");
    const std::vector<std::string> rotated = marksWith("--registry-angle 90");
    ASSERT_EQ(unrotated.size(), 2u);
    ASSERT_NE(unrotated, rotated);
    for (const char* extra :
         {"--registry-angle none", "--fail RegOpenKeyExW", "--fail RegQueryValueExW",
          "--registry-angle sz:90", "--registry-angle binary:5a000000ff"}) {
        EXPECT_EQ(marksWith(extra), unrotated) << extra;
    }
    // A value shorter than its four bytes is read as far as it goes.
    EXPECT_EQ(marksWith("--registry-angle binary:5a00"), rotated);
    EXPECT_EQ(marksWith("--registry-angle sz:"), unrotated);
}

TEST(Failures, WithoutALevelFileOnlyTheBackgroundAndTheAimMarksAreDrawn) {
    for (const char* fault : {"", "--fail CreateFileW", "--fail ReadFile", "--fail GetFileSize"}) {
        TemporaryFolder folder;
        Outcome run = play(
            folder, "2 key RETURN\n",
            arguments({"--frames", "6", "--device-root",
                       std::string(*fault == 0 ? emptyDeviceRoot(folder)
                                               : deviceRootWithLevel(folder, "b 32 32 1\r\n"))},
                      fault));
        EXPECT_EQ(run.exitCode, 0) << fault << ": " << run.errors;
        ASSERT_EQ(presentTimes(run).size(), 6u) << fault;
        for (std::size_t frame = 0; frame < 6; ++frame) {
            EXPECT_EQ(spriteBlits(run, frame).size(), 3u) << fault << " frame " << frame;
            EXPECT_EQ(aimMarks(run, frame).size(), 2u) << fault << " frame " << frame;
        }
    }
}

// The first four opens fail (start-up and frames 0 to 2); frame 3's step finds the file.
TEST(Failures, AMissingLevelFileIsLookedForAgainEveryFrame) {
    TemporaryFolder folder;
    std::string root = deviceRootWithLevel(folder, "b 32 32 1\r\nb 96 32 2\r\n");
    Outcome run = play(folder, "",
                       {"--frames", "5", "--device-root", root, "--fail", "CreateFileW:1", "--fail",
                        "CreateFileW:2", "--fail", "CreateFileW:3", "--fail", "CreateFileW:4"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    for (std::size_t frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(spriteBlits(run, frame).size(), 3u) << frame;
    }
    // Background, the two level bubbles, the launcher bubble and the aim marks.
    EXPECT_EQ(spriteBlits(run, 3).size(), 6u);
    EXPECT_EQ(spriteBlits(run, 4).size(), 6u);
}

// A shot lands against the bubble at (256, 100) while another rests below the launcher line, so
// the level restarts on landing; when the file cannot be opened then, the board stays as it is.
TEST(Failures, ALevelFileMissingOnARestartKeepsTheBoard) {
    const std::string level = "b 100 470 1\r\nb 256 100 2\r\n";
    TemporaryFolder reloadFolder;
    Outcome reloaded =
        play(reloadFolder, "1 key RETURN\n",
             {"--frames", "30", "--device-root", deviceRootWithLevel(reloadFolder, level)});
    TemporaryFolder keptFolder;
    Outcome kept = play(keptFolder, "1 key RETURN\n",
                        {"--frames", "30", "--device-root", deviceRootWithLevel(keptFolder, level),
                         "--fail", "CreateFileW:2"});
    ASSERT_EQ(reloaded.exitCode, 0) << reloaded.errors;
    ASSERT_EQ(kept.exitCode, 0) << kept.errors;
    ASSERT_EQ(callsOf(kept, "SmiLedTurnOn").size(), 1u) << "the shot landed once";
    // Reloaded: the starting layout again. Kept: the landed bubble stays beside the two.
    EXPECT_EQ(spritesOf(reloaded, 29), spritesOf(reloaded, 0));
    EXPECT_EQ(spriteBlits(kept, 29).size(), spriteBlits(reloaded, 29).size() + 1);
}

// The copy of the program finds its libraries beside it, as the built program does.
void linkLibrariesBeside(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(VANTREL_PROGRAM).parent_path())) {
        if (entry.path().extension() == ".so") {
            std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
        }
    }
}

// A program in a host folder whose name the device's path form cannot carry gets no module name,
// so it loads no level: not its own, and not that of the folder its device path would name. A
// folder it can carry loads the program's own level (its bubble and the launcher bubble).
TEST(Failures, AProgramFolderWithoutADevicePathLoadsNoLevel) {
    struct Case {
        const char* what;
        const char* folder;
        const char* lookalike;
        std::size_t sprites; // background and aim marks, and the bubbles of a level
    };
    const Case cases[] = {
        {"backslash in a name", "a\\b", "a/b", 3},
        {"name that is not UTF-8", "\xFF", "\xEF\xBF\xBD", 3}, // read back as U+FFFD
        {"name the device can carry", "a b", "a_b", 5},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        const std::filesystem::path home = folder.path / c.folder;
        const std::filesystem::path lookalike = folder.path / c.lookalike;
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(lookalike);
        testing_support::writeFile(home / "Level-0.txt", testing_support::utf16le("b 32 32 1\r\n"));
        testing_support::writeFile(lookalike / "Level-0.txt",
                                   testing_support::utf16le("b 96 32 2\r\nb 160 32 2\r\n"));
        std::filesystem::copy_file(VANTREL_PROGRAM, home / "vantrel");
        linkLibrariesBeside(home);
        Outcome run =
            runTraced((home / "vantrel").string(), {"--headless", "--frames", "3"}, folder);
        EXPECT_EQ(run.exitCode, 0) << c.what << ": " << run.errors;
        ASSERT_EQ(presentTimes(run).size(), 3u) << c.what;
        for (std::size_t frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(spriteBlits(run, frame).size(), c.sprites) << c.what << " frame " << frame;
        }
    }
}

TEST(Failures, WithoutHapticsEveryPulseStillCallsWithHandleZero) {
    for (const char* fault :
         {"--no-haptics", "--fail SmiHapticsGetCapabilities", "--fail SmiHapticsOpen"}) {
        TemporaryFolder folder;
        Outcome run = play(folder, "1 key RETURN\n", arguments({"--frames", "40"}, fault));
        EXPECT_EQ(run.exitCode, 0) << fault << ": " << run.errors;
        EXPECT_EQ(presentTimes(run).size(), 40u) << fault;
        std::vector<std::string> pulses = callsOf(run, "SmiHapticsPlayNotes");
        ASSERT_EQ(pulses.size(), 2u) << fault << ": the fire and the stick pulse";
        for (const std::string& pulse : pulses) {
            EXPECT_EQ(fieldOf(pulse, "args").rfind("[0,1,", 0), 0u) << fault << ": " << pulse;
            EXPECT_NE(fieldOf(pulse, "result"), "0") << fault;
        }
    }
    TemporaryFolder folder;
    Outcome run = play(folder, "", {"--frames", "2", "--fail", "SmiHapticsGetCapabilities"});
    EXPECT_TRUE(callsOf(run, "SmiHapticsOpen").empty());
}

TEST(Failures, WithoutAnLedTheColourIsStillSentOnEveryLanding) {
    TemporaryFolder folder;
    Outcome run = play(folder, "1 key RETURN\n", {"--frames", "40", "--no-led"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    std::vector<std::string> lit = callsOf(run, "SmiLedTurnOn");
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_NE(fieldOf(lit[0], "result"), "0");
}

// Tilting from (1, 1, 0) to (-1, 1, 0) at frame 2 while that frame's read fails: the aim holds
// for one frame and follows on the next.
TEST(Failures, AFailedTiltReadLeavesTheAimAsItWasForThatFrame) {
    TemporaryFolder folder;
    Outcome run =
        play(folder, "2 tilt -1 1 0\n",
             {"--frames", "4", "--tilt", "1,1,0", "--fail", "SmiAccelerometerGetVector:3"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(aimMarks(run, 2), aimMarks(run, 1));
    EXPECT_NE(aimMarks(run, 3), aimMarks(run, 1));
}

TEST(Failures, WithoutAnOpticalMouseItsModeIsNotSet) {
    for (const char* fault : {"--no-optical-mouse", "--fail SmiOpticalMouseGetCapabilities"}) {
        TemporaryFolder folder;
        Outcome run = play(folder, "", arguments({"--frames", "2"}, fault));
        EXPECT_EQ(run.exitCode, 0) << fault << ": " << run.errors;
        EXPECT_TRUE(callsOf(run, "SmiOpticalMouseSetMode").empty()) << fault;
    }
}

} // namespace
} // namespace scenario
