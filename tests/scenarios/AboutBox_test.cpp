// The About box is modal: no frame runs while it is open, and only its Done button or the action
// key (both IDOK) or WM_CLOSE closes it.
#include "Scenario.h"

#include <gtest/gtest.h>

namespace scenario {
namespace {

std::vector<std::int64_t> joined(std::vector<std::int64_t> a, const std::vector<std::int64_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(AboutBox, CtrlAAndTheHelpMenuOpenItAndFramesStopUntilItCloses) {
    for (const char* opener : {"ctrl A", "menu about"}) {
        TemporaryFolder folder;
        std::string shot = folder.file("about.png");
        Outcome run = play(folder, std::string("5 ") + opener + "\n12 dialog ok\n",
                           {"--frames", "15", "--screenshot", "8:" + shot});
        EXPECT_EQ(run.exitCode, 0) << opener << ": " << run.errors;
        EXPECT_EQ(presentTimes(run), joined(frameTimesBetween(0, 4), frameTimesBetween(12, 14)))
            << opener;
        // The box covers the client area in white, with its texts and icon on it.
        Image image;
        ASSERT_TRUE(readPng(shot, image)) << opener;
        EXPECT_EQ(image.at(200, 200), 0xFFFFFFu) << opener;
        int inked = 0;
        for (int y = 30; y < 140; ++y) {
            for (int x = 0; x < 200; ++x) {
                inked += image.at(x, y) != 0xFFFFFFu;
            }
        }
        EXPECT_GT(inked, 200) << opener;
    }
}

// Return gives the box IDOK and closes it without firing; Escape gives IDCANCEL, which it ignores,
// as it ignores taps and the soft keys.
TEST(AboutBox, ReturnClosesItAndNothingElseButCloseDoes) {
    struct Case {
        const char* name;
        const char* script;
        std::int64_t closedAt;
    };
    const Case cases[] = {
        {"Return", "2 ctrl A\n4 key RETURN\n", 4},
        {"Escape, taps and soft keys, then close",
         "2 ctrl A\n4 key 27\n5 tap 100 100\n6 softkey left\n7 softkey right\n9 dialog close\n", 9},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        Outcome run = play(folder, c.script, {"--frames", "11"});
        EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.errors;
        EXPECT_EQ(presentTimes(run),
                  joined(frameTimesBetween(0, 1), frameTimesBetween(c.closedAt, 10)))
            << c.name;
        EXPECT_TRUE(callsOf(run, "SmiHapticsPlayNotes").empty()) << c.name << ": no shot";
    }
}

TEST(AboutBox, TheFrameBudgetEndsARunWithTheBoxOpen) {
    TemporaryFolder folder;
    Outcome run = play(folder, "2 ctrl A\n", {"--frames", "6"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(presentTimes(run), frameTimesBetween(0, 1));
}

} // namespace
} // namespace scenario
