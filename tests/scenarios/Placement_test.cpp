// The board square sits centred in the client area along its longer axis, and follows the device
// when a rotation notice comes.
#include "Scenario.h"

#include <gtest/gtest.h>

namespace scenario {
namespace {

TEST(Placement, TheBoardIsCentredInPortraitLandscapeAndSquareClients) {
    struct Case {
        std::vector<std::string> arguments;
        const char* backBuffer; // width of the second surface made
        const char* board;      // the background blit's destination
        const char* present;
    };
    const Case cases[] = {
        // 240 x 268 client: offset (0, 14).
        {{}, "268", "[0,14,240,254]", "\"dst\":[0,26,240,294],\"source\":2,\"src\":[0,0,240,268]"},
        // 320 x 188 client: offset (66, 0).
        {{"--rotation", "90"},
         "320",
         "[66,0,254,188]",
         "\"dst\":[0,26,320,214],\"source\":2,\"src\":[0,0,320,188]"},
        // 240 x 240 client: no offset.
        {{"--screen", "240x292"},
         "240",
         "[0,0,240,240]",
         "\"dst\":[0,26,240,266],\"source\":2,\"src\":[0,0,240,240]"},
        // At 192 DPI the bars are 52 pixels: a 480 x 536 client, offset (0, 28).
        {{"--screen", "480x640", "--dpi", "192"},
         "536",
         "[0,28,480,508]",
         "\"dst\":[0,52,480,588],\"source\":2,\"src\":[0,0,480,536]"},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--frames", "2"});
        Outcome run = play(folder, "", arguments);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        std::vector<std::string> surfaces = callsOf(run, "CreateSurface");
        ASSERT_EQ(surfaces.size(), 3u);
        EXPECT_EQ(fieldOf(surfaces[1], "width"), c.backBuffer);
        EXPECT_EQ(boardRectangle(run, 1), c.board);
        EXPECT_NE(lastPresent(run).find(c.present), std::string::npos) << lastPresent(run);
    }
}

// A high-resolution handheld's bars are as tall as its DPI makes them, with their edge lines
// thicker too, and the program's picture fills the rows between them.
TEST(Placement, TheChromeTakesTheRowsItsDpiGivesIt) {
    TemporaryFolder folder;
    std::string shot = folder.file("screen.png");
    Outcome run = play(
        folder, "",
        {"--frames", "2", "--screen", "1081x2401", "--dpi", "252", "--screenshot", "1:" + shot});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    Image image;
    ASSERT_TRUE(readPng(shot, image));
    const std::uint32_t bar = 0x1C3F7A, edge = 0x0B1F45;
    // 26 pixels at 2.625 times are 68; a 1-pixel line is 3.
    EXPECT_EQ(image.at(540, 64), bar);
    EXPECT_EQ(image.at(540, 65), edge);
    EXPECT_EQ(image.at(540, 67), edge);
    EXPECT_NE(image.at(540, 68), edge);
    EXPECT_EQ(image.at(5, 2401 - 68), edge);
    EXPECT_EQ(image.at(5, 2401 - 66), edge);
    EXPECT_EQ(image.at(5, 2401 - 65), bar);
    EXPECT_NE(image.at(5, 2401 - 69), edge);
}

// Left of a rectangle "[l,t,r,b]".
long leftOf(const std::string& rect) {
    return std::stol(rect.substr(1));
}

// Where the first aim mark lies from the board's vertical centre line: negative to the left.
long aimLean(const Outcome& run, std::size_t frame) {
    std::vector<std::string> marks = aimMarks(run, frame);
    std::string board = boardRectangle(run, frame);
    if (marks.empty() || board.empty()) {
        return 0;
    }
    long boardLeft = leftOf(board);
    long boardRight = std::stol(board.substr(board.find(',', board.find(',') + 1) + 1));
    return 2 * leftOf(marks.front()) + 8 - (boardLeft + boardRight);
}

TEST(Placement, ARotationRereadsTheAngleAndRefitsTheBoard) {
    TemporaryFolder folder;
    // The accelerometer reports in the device's frame; the aim follows it in the screen's.
    Outcome run = play(folder, "3 rotate 90\n6 rotate 270\n9 rotate 0\n",
                       {"--frames", "12", "--tilt", "0.5,1,0"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(boardRectangle(run, 2), "[0,14,240,254]");
    // Landscape: the display is made again for the 320 x 188 client, the board centred in it.
    EXPECT_EQ(boardRectangle(run, 4), "[66,0,254,188]");
    EXPECT_EQ(boardRectangle(run, 7), "[66,0,254,188]");
    EXPECT_EQ(boardRectangle(run, 10), "[0,14,240,254]");
    // The same tilt aims one way in portrait and the other way in landscape.
    EXPECT_LT(aimLean(run, 2), 0);
    EXPECT_GT(aimLean(run, 4), 0);
    EXPECT_GT(aimLean(run, 7), 0);
    EXPECT_EQ(aimMarks(run, 2), aimMarks(run, 10));
    std::vector<std::int64_t> widths;
    for (const std::string& line : callsOf(run, "CreateSurface")) {
        widths.push_back(std::stoll(fieldOf(line, "width")));
    }
    // 90 to 270 keeps the sides, so only the turns into and out of landscape rebuild.
    EXPECT_EQ(widths, (std::vector<std::int64_t>{240, 268, 512, 320, 320, 512, 240, 268, 512}));
    EXPECT_EQ(presentTimes(run), frameTimesBetween(0, 11));
}

} // namespace
} // namespace scenario
