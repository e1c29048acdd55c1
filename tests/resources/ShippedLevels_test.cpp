// The levels that come with the game: each checks clean, and its preview, drawn at build time
// and shown in the README, is the game's own first frame on it.
#include "tests/support/ProcessTesting.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::readFile;
using testing_support::runProgram;

std::vector<std::string> shippedLevels() {
    std::vector<std::string> names;
    std::istringstream list(VANTREL_LEVELS);
    for (std::string name; std::getline(list, name, ',');) {
        names.push_back(name);
    }
    return names;
}

TEST(ShippedLevels, EachChecksWithoutAWarning) {
    for (const std::string& name : shippedLevels()) {
        testing_support::ProgramRun run =
            runProgram({VANTREL_LEVEL_PROGRAM, "check",
                        std::string(VANTREL_LEVEL_FOLDER) + "/" + name + ".txt"});
        EXPECT_EQ(run.status, 0) << name << ": " << run.errorOutput;
        EXPECT_EQ(run.errorOutput, "") << name;
        EXPECT_EQ(run.output.find("warning"), std::string::npos) << name << ":\n" << run.output;
        std::string firstRow = run.output.substr(run.output.find("\n    1  ") + 1);
        firstRow.resize(firstRow.find('\n'));
        EXPECT_EQ(firstRow.substr(firstRow.size() - 8), " comment")
            << name << ": its first line says what the level is about";
    }
}

// Played by name, as a player starts it, and as the README shows it.
TEST(ShippedLevels, EachPreviewIsTheGamesFirstFrameAndTheReadmesPicture) {
    testing_support::TemporaryFolder folder;
    for (const std::string& name : shippedLevels()) {
        std::string shot = folder.file(name + ".png");
        testing_support::ProgramRun run = runProgram(
            {VANTREL_PROGRAM, "--headless", "--level", name, "--screenshot", "0:" + shot});
        ASSERT_EQ(run.status, 0) << name << ": " << run.errorOutput;
        std::string preview = readFile(std::string(VANTREL_LEVEL_PREVIEWS) + "/" + name + ".png");
        EXPECT_FALSE(preview.empty()) << name;
        EXPECT_EQ(preview, readFile(shot)) << name;
        EXPECT_EQ(readFile(std::string(std::getenv("VANTREL_SOURCE_DIR")) + "/docs/levels/" + name +
                           ".png"),
                  preview)
            << name
            << ": the README's picture is out of date; cmake --build <build> --target "
               "update_level_previews";
    }
}

} // namespace
