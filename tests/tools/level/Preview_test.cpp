// vantrel-level preview: the picture is the game's own first frame, byte for byte.
#include "tools/level/Preview.h"

#include "tests/platform/ProcessTesting.h"
#include "tests/tools/level/LevelFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using level_tool_test::Fixtures;
using testing_support::readFile;

const std::string kProgram = VANTREL_PROGRAM;

int preview(const std::string& level, const std::string& picture, const std::string& screen,
            std::string* errors = nullptr, const std::string& program = kProgram) {
    std::ostringstream err;
    int exitCode = level_tool::previewLevel({program, level, picture, screen}, err);
    if (errors != nullptr) {
        *errors = err.str();
    }
    return exitCode;
}

// The game's own screenshot of frame 0, run headless with level as the Level-0.txt beside it.
std::string gameFrame(const Fixtures& fixtures, const std::string& level,
                      const std::string& screen) {
    fs::path root = fixtures.path("device");
    fs::path beside = root / fs::canonical(kProgram).parent_path().relative_path();
    fs::create_directories(beside);
    fs::copy_file(level, beside / "Level-0.txt");
    std::string shot = fixtures.path("game.png");
    std::vector<std::string> arguments = {kProgram,      "--headless",   "--device-root",
                                          root.string(), "--screenshot", "0:" + shot};
    if (!screen.empty()) {
        arguments.insert(arguments.end(), {"--screen", screen});
    }
    EXPECT_EQ(testing_support::runProgram(arguments).status, 0);
    return readFile(shot);
}

TEST(Preview, IsTheGamesFirstFrameByteForByte) {
    Fixtures fixtures;
    std::string shipped = std::string(std::getenv("VANTREL_SOURCE_DIR")) + "/resources/Level-0.txt";
    // The game with the level it ships beside it, started as a player starts it.
    std::string shot = fixtures.path("shipped.png");
    ASSERT_EQ(
        testing_support::runProgram({kProgram, "--headless", "--screenshot", "0:" + shot}).status,
        0);
    std::string picture = fixtures.path("preview.png");
    ASSERT_EQ(preview(shipped, picture, ""), 0);
    EXPECT_EQ(readFile(picture), readFile(shot));

    std::string level = fixtures.writeLevel("level.txt", u"A 32 32 6\r\nB 300 200 7\r\n");
    std::string landscape = fixtures.path("landscape.png");
    ASSERT_EQ(preview(level, landscape, "320x240"), 0);
    std::string frame = gameFrame(fixtures, level, "320x240");
    EXPECT_EQ(readFile(landscape), frame);
    EXPECT_NE(frame, readFile(shot)) << "a level of its own, on a screen of its own";
}

TEST(Preview, SaysWhyNoPictureWasMade) {
    Fixtures fixtures;
    std::string level = fixtures.writeLevel("level.txt", u"A 32 32 6");
    std::string full = fixtures.path("full.png");
    fs::create_symlink("/dev/full", full);
    struct Case {
        const char* what;
        std::string level;
        std::string picture;
        std::string screen;
        std::string program;
        int exitCode;
        const char* error;
    };
    const Case cases[] = {
        {"a level that cannot be read", fixtures.path("missing.txt"), fixtures.path("p.png"), "",
         kProgram, 2, "missing.txt: cannot be read"},
        {"the picture would replace the level", level, level, "", kProgram, 2,
         "is the level itself"},
        {"no game where it should be", level, fixtures.path("p.png"), "", fixtures.path("vantrel"),
         2, "the game is not at"},
        // The game names what it refuses on its own error output.
        {"a screen size the game refuses", level, fixtures.path("p.png"), "1x1", kProgram, 2, ""},
        {"a picture in no folder", level, fixtures.path("no/folder/p.png"), "", kProgram, 2, ""},
        {"a picture that cannot be written whole", level, full, "", kProgram, 1,
         "the game's run ended with code 1"},
    };
    for (const Case& c : cases) {
        std::string errors;
        EXPECT_EQ(preview(c.level, c.picture, c.screen, &errors, c.program), c.exitCode) << c.what;
        if (*c.error == '\0') {
            EXPECT_EQ(errors, "") << c.what;
        } else {
            EXPECT_NE(errors.find(c.error), std::string::npos) << c.what << ": " << errors;
        }
    }
    EXPECT_EQ(readFile(level), readFile(fixtures.writeLevel("again.txt", u"A 32 32 6")));
}

} // namespace
