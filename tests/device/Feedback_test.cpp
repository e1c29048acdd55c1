/*
 * Checks what Feedback asks of the device by reading the SDK calls it leaves in the trace.
 * Building one probes the LED, then the haptics, and opens the haptics only if that probe
 * succeeds; the pulses and showColor then act on what was found. Tests therefore set the profile
 * or the faults before constructing a Feedback, and clear the trace afterwards when only the later
 * calls matter.
 */
#include "device/Feedback.h"

#include "handset/DeviceProfile.h"
#include "machine/Faults.h"
#include "tests/support/TraceCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using handset::deviceProfile;

class FeedbackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        handset::resetDeviceProfile();
        machine::clearFaults();
    }
    void TearDown() override { machine::clearFaults(); }

    testing_support::TraceCapture trace;
};

TEST_F(FeedbackTest, NoteFollowsTheHapticCapabilities) {
    struct Case {
        SmiHapticsCapabilities capabilities;
        std::uint32_t duration;
        std::uint8_t startLevel, endLevel;
    };
    // The duration is the larger of 500 and the period: 300 gives 500, 501 gives 501. The third
    // field of the record, not the fourth, switches the levels from 0 and 0 to 64 and 255.
    const std::vector<Case> cases = {
        {{16, 300, 0, 0}, 500, 0, 0},
        {{16, 500, 0, 0}, 500, 0, 0},
        {{16, 501, 1, 0}, 501, 64, 255},
        {{16, 0, 0, 1}, 500, 0, 0},
        // Unsigned: a word with the top bit set is greater than 500.
        {{16, 0x80000000u, 9, 9}, 0x80000000u, 64, 255},
    };
    for (const Case& c : cases) {
        deviceProfile().hapticsCapabilities = c.capabilities;
        SmiHapticsNote played{};
        deviceProfile().onPlayNotes = [&](const SmiHapticsNote* notes, std::uint32_t count) {
            EXPECT_EQ(count, 1u);
            played = notes[0];
        };
        Feedback feedback;
        feedback.pulseFire();
        const std::uint32_t period = c.capabilities.notePeriodMs;
        EXPECT_EQ(played.strength, 255) << period;
        EXPECT_EQ(played.startLevel, c.startLevel) << period;
        EXPECT_EQ(played.endLevel, c.endLevel) << period;
        EXPECT_EQ(played.durationMs, c.duration) << period;
        EXPECT_EQ(played.periodMs, period) << period;
        EXPECT_EQ(played.rampMs, 0u) << period;
    }
}

TEST_F(FeedbackTest, ConstructionProbesLedThenOpensHaptics) {
    Feedback feedback;
    EXPECT_EQ(trace.lines(),
              (std::vector<std::string>{
                  R"({"call":"SmiLedGetCapabilities","args":[0,[24,1,60000,0]],"result":0})",
                  R"({"call":"SmiHapticsGetCapabilities","args":[[16,250,1,1]],"result":0})",
                  R"({"call":"SmiHapticsOpen","args":[[19713]],"result":0})",
              }));
}

TEST_F(FeedbackTest, BothPulsesPlayTheSameNoteOnce) {
    Feedback feedback;
    trace.clear();
    feedback.pulseFire();
    feedback.pulseStick();
    ASSERT_EQ(trace.lines().size(), 2u);
    EXPECT_EQ(trace.lines()[0], trace.lines()[1]);
    // With the default period of 250 the note keeps the minimum duration of 500, and 19713 is the
    // handle that SmiHapticsOpen reported in the test above.
    EXPECT_EQ(trace.lines()[0],
              R"({"call":"SmiHapticsPlayNotes","args":[19713,1,)"
              R"([255,64,255,0,244,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,250,0,0,0],0,0],"result":0})");
}

TEST_F(FeedbackTest, WithoutHapticsPulsesStillCallWithHandleZeroAndAnEmptyNote) {
    struct Case {
        const char* why;
        bool hasHaptics;
        const char* failingCall;
        std::vector<std::string> construction;
    };
    const std::vector<Case> cases = {
        {"no motor", false, nullptr, {"SmiLedGetCapabilities", "SmiHapticsGetCapabilities"}},
        {"capabilities fail",
         true,
         "SmiHapticsGetCapabilities",
         {"SmiLedGetCapabilities", "SmiHapticsGetCapabilities"}},
        {"open fails",
         true,
         "SmiHapticsOpen",
         {"SmiLedGetCapabilities", "SmiHapticsGetCapabilities", "SmiHapticsOpen"}},
    };
    for (const Case& c : cases) {
        // Each row needs a clean start, or the missing motor or the fault of the row before would
        // decide the result.
        handset::resetDeviceProfile();
        machine::clearFaults();
        deviceProfile().hasHaptics = c.hasHaptics;
        if (c.failingCall != nullptr) {
            // An unknown name gives an empty optional, and value() then throws, so a misspelt row
            // cannot pass unnoticed.
            machine::failCall(machine::faultableCallNamed(c.failingCall).value());
        }
        trace.clear();
        Feedback feedback;
        EXPECT_EQ(trace.calls(), c.construction) << c.why;
        trace.clear();
        feedback.pulseFire();
        ASSERT_EQ(trace.lines().size(), 1u) << c.why;
        // Searching with rfind from position 0 matches only a prefix, so the zero handle and the
        // all-zero note are checked while the call's result is left open.
        EXPECT_EQ(
            trace.lines()[0].rfind(R"({"call":"SmiHapticsPlayNotes","args":[0,1,)"
                                   R"([0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],0,0])",
                                   0),
            0u)
            << c.why << ": " << trace.lines()[0];
    }
}

TEST_F(FeedbackTest, AFailedLedProbeDoesNotStopTheHaptics) {
    machine::failCall(machine::FaultableCall::SmiLedGetCapabilities);
    Feedback feedback;
    EXPECT_EQ(trace.calls(),
              (std::vector<std::string>{"SmiLedGetCapabilities", "SmiHapticsGetCapabilities",
                                        "SmiHapticsOpen"}));
}

TEST_F(FeedbackTest, ShowColorSendsTheBlinkRecordInTheBubblesColour) {
    struct Case {
        int index;
        std::uint32_t color;
    };
    // Each of the three low bits turns on one colour byte: 1 the top, 2 the middle, 4 the low one.
    // Index 5 is 4 + 1 and so gives 0xFF00FF. Both 8 and -1 lie outside 0 to 7 and give 0, though
    // -1 has all three of those bits set.
    const std::vector<Case> cases = {
        {0, 0},        {1, 0xFF0000}, {2, 0x00FF00}, {3, 0xFFFF00}, {4, 0x0000FF},
        {5, 0xFF00FF}, {6, 0x00FFFF}, {7, 0xFFFFFF}, {8, 0},        {-1, 0},
    };
    Feedback feedback;
    for (const Case& c : cases) {
        trace.clear();
        feedback.showColor(c.index);
        EXPECT_EQ(trace.lines(),
                  std::vector<std::string>{R"({"call":"SmiLedTurnOn","args":[0,[0,750,250,4000,)" +
                                           std::to_string(c.color) + R"(]],"result":0})"})
            << c.index;
    }
}

TEST_F(FeedbackTest, ShowColorStillCallsWithoutAnLed) {
    deviceProfile().hasLed = false;
    Feedback feedback;
    trace.clear();
    feedback.showColor(4);
    // The record is the same one a present LED would get, 255 being 0x0000FF for index 4; only the
    // result, 0x80000001, differs.
    EXPECT_EQ(
        trace.lines(),
        std::vector<std::string>{
            R"({"call":"SmiLedTurnOn","args":[0,[0,750,250,4000,255]],"result":2147483649})"});
}

} // namespace
