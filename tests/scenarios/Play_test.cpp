// A scripted game on the shipped level: it plays, shows board, bubbles, aim marks and the chrome,
// and the same command gives the same trace byte for byte.
#include "Scenario.h"

#include <gtest/gtest.h>

namespace scenario {
namespace {

const char* const kGame = "# aim left, fire, aim right, fire, tap to fire\n"
                          "5 key LEFT\n6 key LEFT\n8 key RETURN\n"
                          "30 key RIGHT\n31 key RIGHT\n32 key RIGHT\n34 key RETURN\n"
                          "60 wheel down\n61 tap 100 100\n"
                          "90 key LEFT\n92 key RETURN\n";

TEST(Play, AScriptedGameOnTheShippedLevelShowsBoardBubblesAimAndChrome) {
    Folder folder;
    std::string shot = folder.path() + "/frame100.png";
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

TEST(Play, TheSameCommandTwiceGivesByteIdenticalTraces) {
    Folder first;
    Folder second;
    Outcome a = play(first, kGame, {"--frames", "150", "--tilt", "0.1,1,0"});
    Outcome b = play(second, kGame, {"--frames", "150", "--tilt", "0.1,1,0"});
    EXPECT_EQ(a.exitCode, 0);
    EXPECT_GT(a.trace.size(), 1000u);
    EXPECT_TRUE(a.traceText == b.traceText);
}

} // namespace
} // namespace scenario
