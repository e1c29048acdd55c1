// A scripted game on the shipped level: it plays, shows board, bubbles, aim marks and the chrome,
// and the same command gives the same trace byte for byte.
#include "Scenario.h"

#include "tests/support/DeviceRandom.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace scenario {
namespace {

const char* const kGame = "# aim left, fire, aim right, fire, tap to fire\n"
                          "5 key LEFT\n6 key LEFT\n8 key RETURN\n"
                          "30 key RIGHT\n31 key RIGHT\n32 key RIGHT\n34 key RETURN\n"
                          "60 wheel down\n61 tap 100 100\n"
                          "90 key LEFT\n92 key RETURN\n";

TEST(Play, AScriptedGameOnTheShippedLevelShowsBoardBubblesAimAndChrome) {
    TemporaryFolder folder;
    std::string shot = folder.file("frame100.png");
    Outcome run = play(folder, kGame, {"--frames", "250", "--screenshot", "100:" + shot});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(presentTimes(run).size(), 250u);
    EXPECT_EQ(aimMarks(run, 100).size(), 2u);
    // Every shot pulses the motor and, on landing, lights the LED.
    EXPECT_GE(callsOf(run, "SmiHapticsPlayNotes").size(), 8u);
    EXPECT_GE(callsOf(run, "SmiLedTurnOn").size(), 4u);

    Image image;
    ASSERT_TRUE(readPng(shot, image));
    ASSERT_EQ(image.width, 240);
    ASSERT_EQ(image.height, 320);
    const std::uint32_t bar = 0x1C3F7A;
    EXPECT_EQ(image.at(120, 3), bar);   // taskbar
    EXPECT_EQ(image.at(120, 316), bar); // soft-key bar
    // White label text on both soft keys and the title.
    auto whiteIn = [&image](int left, int top, int right, int bottom) {
        int white = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                white += image.at(x, y) == 0xFFFFFFu;
            }
        }
        return white;
    };
    EXPECT_GT(whiteIn(0, 0, 100, 26), 20);
    EXPECT_GT(whiteIn(0, 294, 120, 320), 10);
    EXPECT_GT(whiteIn(120, 294, 240, 320), 10);
    // The board fills the client area's square with colour, not the black of an empty buffer.
    int black = 0;
    for (int y = 40; y < 280; ++y) {
        for (int x = 0; x < 240; ++x) {
            black += image.at(x, y) == 0;
        }
    }
    EXPECT_LT(black, 240 * 240 / 4);
}

// The colour indices that the shipped level (UTF-16LE, ASCII only) holds, in ascending order.
std::vector<int> shippedLevelColors() {
    std::ifstream file(std::filesystem::path(VANTREL_PROGRAM).parent_path() / "Level-0.txt",
                       std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        text += bytes[i];
    }
    std::set<int> colors;
    for (const std::string& line : linesOf(text)) {
        std::istringstream entry(line);
        std::string tag;
        float x = 0;
        float y = 0;
        int color = -1;
        if (line.rfind('#', 0) != 0 && entry >> tag >> x >> y >> color) {
            colors.insert(color);
        }
    }
    return {colors.begin(), colors.end()};
}

// The colour the LED was lit in: the last word of its pattern.
std::uint32_t ledColorOf(const std::string& line) {
    const std::string args = fieldOf(line, "args");
    return static_cast<std::uint32_t>(std::stoul(args.substr(args.find_last_of(',') + 1)));
}

// The program never seeds rand, so its picks are the device generator's draws from seed 1: the
// level load takes the first, each landing the next, r = draw mod the number of colours present.
// No shot of the script clears a colour, so the shipped level's colours stay the candidates.
TEST(Play, TheLedShowsTheColoursTheDevicesGeneratorPicks) {
    // As COLORREF (0x00BBGGRR): dark, blue, green, cyan, red, magenta, yellow, white.
    const std::uint32_t ledColors[] = {0,        0xFF0000, 0x00FF00, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    const std::vector<int> present = shippedLevelColors();
    ASSERT_GT(present.size(), 1u);
    TemporaryFolder folder;
    Outcome run = play(folder, kGame, {"--frames", "250"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<std::string> lit = callsOf(run, "SmiLedTurnOn");
    ASSERT_GE(lit.size(), 4u);

    const std::vector<int> draws = testing_support::deviceRandomDraws(1, 1 + lit.size());
    std::vector<std::uint32_t> expected;
    std::vector<std::uint32_t> shown;
    for (std::size_t landing = 0; landing < lit.size(); ++landing) {
        expected.push_back(ledColors[present[draws[landing + 1] % present.size()]]);
        shown.push_back(ledColorOf(lit[landing]));
    }
    EXPECT_EQ(shown, expected);
}

TEST(Play, TheSameCommandTwiceGivesByteIdenticalTraces) {
    TemporaryFolder first;
    TemporaryFolder second;
    Outcome a = play(first, kGame, {"--frames", "150", "--tilt", "0.1,1,0"});
    Outcome b = play(second, kGame, {"--frames", "150", "--tilt", "0.1,1,0"});
    EXPECT_EQ(a.exitCode, 0);
    EXPECT_GT(a.trace.size(), 1000u);
    EXPECT_TRUE(a.traceText == b.traceText);
}

} // namespace
} // namespace scenario
