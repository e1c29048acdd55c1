#include "game/Game.h"

#include "app/AimControl.h"
#include "app/InputMapping.h"
#include "coredll/kernel/FileSystem.h"
#include "device/Feedback.h"
#include "game/Board.h"
#include "handset/DeviceProfile.h"
#include "level/LevelLoader.h"
#include "machine/Faults.h"
#include "tests/support/LevelFile.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr float kDt = 0.04f;
// The LED's first four words for every colour shown.
const std::string kLedPrefix = R"({"call":"SmiLedTurnOn","args":[0,[0,750,250,4000,)";
const std::string kPulse = R"({"call":"SmiHapticsPlayNotes","args":[19713,1,)";

struct Snapshot {
    int color;
    float x, y;
    bool falling;
    bool operator==(const Snapshot& o) const {
        return color == o.color && x == o.x && y == o.y && falling == o.falling;
    }
};

std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
    return out << "{" << s.color << ", " << s.x << ", " << s.y << (s.falling ? ", falling}" : "}");
}

std::vector<Snapshot> snapshot(const Board& board) {
    std::vector<Snapshot> out;
    for (const Bubble* b : board.bubbles()) {
        out.push_back({b->color(), b->position().first, b->position().second, b->isFalling()});
    }
    return out;
}

// A game wired as the program wires it, with the level folder in a fresh device root.
class GameTest : public ::testing::Test {
  protected:
    GameTest() {
        std::filesystem::create_directories(root.file("Game"));
        coredll::setDeviceRoot(root.path.string());
        coredll::setModuleFileName(u"\\Game\\Vantrel.exe");
        handset::resetDeviceProfile();
        machine::clearFaults();
    }
    ~GameTest() override {
        coredll::setModuleFileName(u"");
        coredll::setDeviceRoot("/");
    }

    void writeLevelFile(const std::u16string& text) {
        root.write("Game/Level-0.txt", testing_support::utf16le(text));
    }

    // Steps from the fire request until the shot has come to rest; fails after a screen's worth
    // of flight.
    void stepUntilLanded() {
        game.step(kDt);
        for (int i = 0; i < 40 && board.flying() != nullptr; ++i) {
            game.step(kDt);
        }
        ASSERT_EQ(board.flying(), nullptr);
    }

    std::vector<std::string> sdkLines() const {
        std::vector<std::string> out;
        for (const std::string& line : trace.lines()) {
            if (line.find("\"call\":\"Smi") != std::string::npos) {
                out.push_back(line);
            }
        }
        return out;
    }

    std::vector<std::string> sdkCalls() const {
        std::vector<std::string> out;
        for (const std::string& name : trace.calls()) {
            if (name.rfind("Smi", 0) == 0) {
                out.push_back(name);
            }
        }
        return out;
    }

    testing_support::TemporaryFolder root;
    testing_support::TraceCapture trace;
    Board board;
    AimControl aim;
    Feedback feedback;
    Game game{&board, &aim, &feedback};
};

TEST_F(GameTest, AFireRequestIsConsumedAndPulsesEvenWhenNothingIsLoaded) {
    board.parseLevel(u"A 64 32 1;B 448 32 3");
    Bubble* shot = board.loaded();
    trace.clear();

    aim.requestFire();
    game.step(kDt);
    EXPECT_EQ(board.flying(), shot);
    EXPECT_EQ(shot->position(), std::make_pair(256.0f, 456.0f)) << "moves in the step it is fired";
    EXPECT_FALSE(aim.isFireRequested());

    aim.requestFire();
    game.step(kDt);
    EXPECT_EQ(board.flying(), shot);
    EXPECT_EQ(shot->position().second, 432.0f);
    EXPECT_FALSE(aim.isFireRequested());
    EXPECT_EQ(sdkCalls(), (std::vector<std::string>{"SmiHapticsPlayNotes", "SmiHapticsPlayNotes"}));
}

TEST_F(GameTest, FallingBubblesLeaveOnceBelowTheBoard) {
    board.parseLevel(u"A 64 32 1;B 448 32 3");
    struct Case {
        float y;
        int stepsToLeave;
    };
    for (Case c : {Case{500, 1}, Case{470, 2}, Case{477, 1}, Case{476, 2}}) {
        Bubble* falling = board.addBubble(4, 100, c.y);
        board.startFalling(*falling);
        const int before = board.bubbleCount();
        for (int i = 1; i <= c.stepsToLeave; ++i) {
            game.step(kDt);
            EXPECT_EQ(board.bubbleCount(), i == c.stepsToLeave ? before - 1 : before) << c.y;
        }
    }
    EXPECT_EQ(board.bubbleCount(), 3) << "resting bubbles do not move";
}

TEST_F(GameTest, AStraightShotAtAnEmptyColumnRestsAtTheCeilingWithoutASearch) {
    // Both neighbours are within cluster reach of (256, 32) but never touch the shot: only a
    // cluster search could make them fall.
    board.parseLevel(u"L 191 32 2;R 321 32 2");
    Bubble* shot = board.loaded();
    const int nextBefore = board.nextColor();
    aim.requestFire();
    for (int i = 0; i < 18; ++i) {
        game.step(kDt);
    }
    EXPECT_EQ(shot->position(), std::make_pair(256.0f, 48.0f));
    trace.clear();
    game.step(kDt);

    EXPECT_EQ(board.flying(), nullptr);
    EXPECT_EQ(shot->position(), std::make_pair(256.0f, 32.0f));
    EXPECT_EQ(snapshot(board), (std::vector<Snapshot>{{2, 191, 32, false},
                                                      {2, 321, 32, false},
                                                      {2, 256, 32, false},
                                                      {nextBefore, 256, 480, false}}));
    EXPECT_EQ(board.loaded(), board.bubbles()[3]);
    const std::vector<std::string> calls = sdkLines();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].rfind(kPulse, 0), 0u) << calls[0];
    EXPECT_EQ(calls[1], kLedPrefix + "65280]],\"result\":0}") << "green for colour 2";
}

TEST_F(GameTest, SnapBackMovesTheShotBackAlongItsLineOfFlightByTheOverlap) {
    struct Case {
        float angle;
        const char16_t* level;
    };
    const std::vector<Case> cases = {
        {0, u"C 256 210 3;X 64 32 1"},
        {-20, u"C 180 250 3;X 448 32 1"},
        {35, u"C 400 300 3;X 64 32 1"},
    };
    for (const Case& c : cases) {
        board.parseLevel(c.level);
        Bubble* contact = board.bubbles()[0];
        Bubble* shot = board.loaded();
        aim.setAngle(c.angle);
        aim.requestFire();
        std::pair<float, float> from, velocity;
        do {
            from = shot->position();
            velocity = shot->velocity();
            game.step(kDt);
        } while (board.flying() != nullptr);

        // Where the last move took it (no wall in these shots), then back by the overlap.
        const double speed = std::hypot(velocity.first, velocity.second);
        const double x = from.first + velocity.first * kDt;
        const double y = from.second + velocity.second * kDt;
        const double overlap =
            64.0 - std::hypot(contact->position().first - x, contact->position().second - y);
        ASSERT_GT(overlap, 0.0) << c.angle;
        EXPECT_NEAR(shot->position().first, x - overlap * velocity.first / speed, 1e-3) << c.angle;
        EXPECT_NEAR(shot->position().second, y - overlap * velocity.second / speed, 1e-3)
            << c.angle;
        EXPECT_FALSE(shot->isMoving());
        EXPECT_FALSE(contact->isFalling());
    }
    EXPECT_EQ(board.loaded(), board.bubbles()[3]);
}

TEST_F(GameTest, AHeadOnSnapBackRestoresExactContact) {
    board.parseLevel(u"C 256 210 3;X 64 32 1");
    Bubble* shot = board.loaded();
    aim.requestFire();
    stepUntilLanded();
    // It reached y 264, 10 units into C, and went back those 10.
    EXPECT_EQ(shot->position(), std::make_pair(256.0f, 274.0f));
}

TEST_F(GameTest, ASnapBackIntoASideWallStaysInsideTheField) {
    // The 80-degree shot reaches the right wall in its 10th step and touches C there; backing off
    // C along the reversed velocity runs into the wall again, which holds x at 480.
    board.parseLevel(u"C 460 378 3;X 64 32 1");
    Bubble* shot = board.loaded();
    aim.setAngle(80);
    aim.requestFire();
    stepUntilLanded();
    EXPECT_EQ(shot->position(), std::make_pair(480.0f, 438.40185546875f));
    EXPECT_FALSE(board.bubbles()[0]->isFalling());
}

TEST_F(GameTest, TouchingAndStoppingAtTheCeilingInOneStepIsAContactWithoutASnapBack) {
    // At (256, 48) the shot is 65 units from C; at the ceiling it overlaps C by one unit, with
    // speed 0: there is no line to move back along, so it stays where the ceiling put it.
    board.parseLevel(u"C 319 32 2;D 383 32 2;E 64 32 5");
    aim.requestFire();
    stepUntilLanded();

    const std::vector<Snapshot> after = snapshot(board);
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after[0], (Snapshot{2, 319, 32, true}));
    EXPECT_EQ(after[1], (Snapshot{2, 383, 32, true}));
    EXPECT_EQ(after[2], (Snapshot{5, 64, 32, false}));
    EXPECT_EQ(after[3], (Snapshot{2, 256, 32, true})) << "the shot, where the ceiling stopped it";
    EXPECT_FALSE(after[4].falling) << "the new launcher bubble";
    EXPECT_EQ(board.loaded(), board.bubbles()[4]);
}

TEST_F(GameTest, AClusterFallsWithEverythingTheCeilingNoLongerHolds) {
    // A holds B from the ceiling; F floats on its own; X hangs from the ceiling elsewhere.
    board.parseLevel(u"A 256 32 2;B 256 96 2;X 448 32 5;F 384 300 4;G 384 364 4");
    Bubble* shot = board.loaded();
    aim.requestFire();
    stepUntilLanded();

    EXPECT_EQ(shot->position().first, 256.0f);
    EXPECT_NEAR(shot->position().second, 160.0f, 1e-3f);
    std::vector<bool> falling;
    for (const Bubble* b : board.bubbles()) {
        falling.push_back(b->isFalling());
    }
    EXPECT_EQ(falling, (std::vector<bool>{true, true, false, true, true, true, false}));
    EXPECT_EQ(board.loaded(), board.bubbles()[6]);
    EXPECT_FALSE(board.loaded()->isMoving());
}

TEST_F(GameTest, AShotOfAnotherColourSettlesAndNothingFalls) {
    board.parseLevel(u"A 256 32 1;B 256 96 2;F 384 300 4");
    aim.requestFire();
    stepUntilLanded();
    for (const Bubble* b : board.bubbles()) {
        EXPECT_FALSE(b->isFalling());
        EXPECT_FALSE(b->isMoving());
    }
    EXPECT_EQ(board.bubbleCount(), 5);
}

TEST_F(GameTest, ARestingBubbleBelowTheLauncherLineRestartsAfterAContactLanding) {
    writeLevelFile(u"Z 100 100 6;Z 164 100 6");
    struct Case {
        const char16_t* level;
        bool restarts;
    };
    const std::vector<Case> cases = {
        // The shot lands on C at the ceiling; L is the lowest resting bubble.
        {u"C 256 32 3;L 64 460 1", true},
        {u"C 256 32 3;L 64 448 1", false},
        {u"C 256 32 3;L 64 448.5 1", true},
        // A landing at the ceiling without contact does not look.
        {u"C 64 32 3;L 448 460 1", false},
        // The shot itself comes to rest low: it touches C in its first step.
        {u"C 256 400 3;X 64 32 1", true},
        // L is low, but it falls with the released pair before the test looks.
        {u"A 224 32 2;B 288 32 2;L 64 460 5", false},
    };
    for (const Case& c : cases) {
        board.parseLevel(c.level);
        aim.setAngle(0);
        aim.requestFire();
        stepUntilLanded();
        const bool restarted = board.bubbles()[0]->color() == 6;
        EXPECT_EQ(restarted, c.restarts) << std::string(c.level, c.level + 20);
    }
}

TEST_F(GameTest, AFieldWithAtMostOneBubbleRestartsInEveryStep) {
    writeLevelFile(u"Z 100 100 6;Z 164 100 6");
    struct Case {
        const char* what;
        bool fire;
    };
    for (Case c : {Case{"launcher only", false}, Case{"flying only", true}}) {
        board.clear();
        board.loadNext(3);
        if (c.fire) {
            board.fire(10);
        }
        game.step(kDt);
        EXPECT_EQ(board.bubbleCount(), 3) << c.what;
        EXPECT_EQ(board.flying(), nullptr) << c.what;
        EXPECT_EQ(board.bubbles()[0]->color(), 6) << c.what;
    }
}

TEST_F(GameTest, WithoutALevelFileEveryStepTriesAgain) {
    for (int i = 0; i < 3; ++i) {
        aim.requestFire();
        game.step(kDt);
        EXPECT_EQ(board.bubbleCount(), 0);
    }
    writeLevelFile(u"A 256 32 1;B 320 32 1");
    game.step(kDt);
    EXPECT_EQ(board.bubbleCount(), 3);
    EXPECT_EQ(board.loaded()->color(), 1);
}

TEST_F(GameTest, ARoundFromTheLevelFileToAClearedFieldAndARestart) {
    // F floats: once the pair falls, nothing holds it.
    writeLevelFile(u"# one shot clears it\r\nA 224 32 2\r\nB 288 32 2\r\nF 448 224 5\r\n");
    loadLevel(&board, 0);
    const std::vector<Snapshot> level = snapshot(board);
    ASSERT_EQ(level.size(), 4u);
    EXPECT_EQ(level[3], (Snapshot{2, 256, 480, false}));
    Bubble* shot = board.loaded();
    const int next = board.nextColor();
    trace.clear();

    // Steer off and back with the keys and the wheel, then tap.
    HandleKeyDown(&aim, VK_LEFT, 0);
    HandleKeyDown(&aim, VK_UP, static_cast<LPARAM>(handset::kWheelUpScanCode << 16));
    HandleKeyDown(&aim, VK_DOWN, static_cast<LPARAM>(handset::kWheelDownScanCode << 16));
    HandleKeyDown(&aim, VK_RIGHT, 0);
    HandleTap(&aim);
    EXPECT_EQ(aim.getAngle(), 0.0f);
    stepUntilLanded();

    // It reached y 72 between A and B, backed off A by 12.775 and then B by 2.281.
    EXPECT_EQ(shot->position().first, 256.0f);
    EXPECT_NEAR(shot->position().second, 87.056f, 1e-3f);
    const int shownColor = board.nextColor();
    std::vector<bool> falling;
    for (const Bubble* b : board.bubbles()) {
        falling.push_back(b->isFalling());
    }
    EXPECT_EQ(falling, (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(board.loaded()->color(), next);

    // 36 units a step: F leaves in the 9th, the shot in the 12th, the pair from the ceiling in
    // the 14th, which leaves the launcher bubble alone and restarts the level.
    std::vector<int> counts;
    while (board.bubbles()[0]->isFalling()) {
        ASSERT_LT(counts.size(), 20u);
        game.step(kDt);
        counts.push_back(board.bubbleCount());
    }
    EXPECT_EQ(counts, (std::vector<int>{5, 5, 5, 5, 5, 5, 5, 5, 4, 4, 4, 3, 3, 4}));
    EXPECT_EQ(snapshot(board), level) << "the level as the file lays it out";

    const std::string green = "65280";
    const std::string magenta = "16711935";
    EXPECT_EQ(sdkCalls(), (std::vector<std::string>{
                              "SmiKeyMsgIsFromWheelKey", "SmiKeyMsgIsFromWheelKey",
                              "SmiHapticsPlayNotes", "SmiHapticsPlayNotes", "SmiLedTurnOn"}));
    const std::vector<std::string> lines = sdkLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], lines[3]) << "fire and stick play the same note";
    EXPECT_EQ(lines[4], kLedPrefix + (shownColor == 2 ? green : magenta) + "]],\"result\":0}");
}

// The frame moves only the bubbles the board lists as falling: the list must hold each falling
// bubble once and nothing else, through releases, departures below the board and restarts.
TEST_F(GameTest, TheBoardListsExactlyItsFallingBubblesThroughAGame) {
    // Three hanging rows of three colours, the lowest with gaps: shots release clusters and
    // what hung from them, and come to rest low enough to restart the level now and then.
    std::string level;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 8 - row % 2; ++column) {
            if (row < 2 || column % 3 != 1) {
                level += "A " + std::to_string(32 + 32 * (row % 2) + 64 * column) + " " +
                         std::to_string(32 + 56 * row) + " " +
                         std::to_string((column * 2 + row) % 3) + ";";
            }
        }
    }
    writeLevelFile(std::u16string(level.begin(), level.end()));
    loadLevel(&board, 0);
    const std::vector<float> angles = {-30, 12, 45, -60, 0, 22, -8, 70, -45, 5, 33, -17};
    int released = 0;
    int departed = 0;
    for (int shot = 0; shot < 60; ++shot) {
        aim.setAngle(angles[shot % angles.size()]);
        aim.requestFire();
        for (int i = 0; i < 40; ++i) {
            const int before = board.bubbleCount();
            const std::size_t fallingBefore = board.falling().size();
            game.step(kDt);
            std::vector<Bubble*> expected;
            for (Bubble* b : board.bubbles()) {
                if (b->isFalling()) {
                    expected.push_back(b);
                }
            }
            std::vector<Bubble*> listed = board.falling();
            std::sort(expected.begin(), expected.end());
            std::sort(listed.begin(), listed.end());
            ASSERT_EQ(listed, expected) << "shot " << shot << ", step " << i;
            released += board.falling().size() > fallingBefore ? 1 : 0;
            departed += board.falling().size() < fallingBefore && board.bubbleCount() < before;
        }
    }
    EXPECT_GT(released, 0);
    EXPECT_GT(departed, 0);
}

} // namespace
