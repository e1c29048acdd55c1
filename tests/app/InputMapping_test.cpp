/*
 * Sends key-down messages and taps to the input handlers and checks the outcome in two places: the
 * AimControl they act on and the trace of SDK calls they make. The fixture starts each test with a
 * fresh device profile, no injected faults and an angle of 10. Profile and faults live outside the
 * fixture, so tests that alter them rely on that reset.
 */
#include "app/InputMapping.h"

#include "app/AimControl.h"
#include "handset/DeviceProfile.h"
#include "machine/Faults.h"
#include "tests/support/TraceCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// lParam of a first key-down: repeat count 1, the scan code in bits 16-23.
LPARAM keyData(std::uint32_t scanCode) {
    return static_cast<LPARAM>(1 | (scanCode << 16));
}

class InputMapping : public ::testing::Test {
  protected:
    void SetUp() override {
        handset::resetDeviceProfile();
        machine::clearFaults();
        aim.setAngle(10);
    }
    void TearDown() override { machine::clearFaults(); }

    AimControl aim;
    testing_support::TraceCapture trace;
};

TEST_F(InputMapping, KeysNudgeOrFire) {
    const std::uint32_t wheel = handset::kWheelUpScanCode;
    const std::uint32_t keypad = 0x11;
    struct Case {
        WPARAM key;
        std::uint32_t scanCode;
        float angle;
        bool fire;
        std::vector<std::string> sdkCalls;
    };
    // Left and right nudge by 5 from a keypad scan code and expect an empty trace, while up and
    // down ask the SDK about the scan code and nudge only on a result of 1. The space row pairs a
    // wheel scan code with a key that does nothing.
    const std::vector<Case> cases = {
        {VK_RETURN, 0x1C, 10, true, {}},
        {VK_LEFT, keypad, 5, false, {}},
        {VK_RIGHT, keypad, 15, false, {}},
        {VK_UP,
         wheel,
         5,
         false,
         {R"({"call":"SmiKeyMsgIsFromWheelKey","args":[38,241],"result":1})"}},
        {VK_DOWN,
         handset::kWheelDownScanCode,
         15,
         false,
         {R"({"call":"SmiKeyMsgIsFromWheelKey","args":[40,242],"result":1})"}},
        {VK_UP,
         keypad,
         10,
         false,
         {R"({"call":"SmiKeyMsgIsFromWheelKey","args":[38,17],"result":0})"}},
        {VK_DOWN,
         keypad,
         10,
         false,
         {R"({"call":"SmiKeyMsgIsFromWheelKey","args":[40,17],"result":0})"}},
        {VK_SPACE, wheel, 10, false, {}},
    };
    for (const Case& c : cases) {
        // One aim and one trace serve all rows, so both are put back first; otherwise nudges would
        // add up and a fire request would stick.
        aim.setAngle(10);
        aim.clearFireRequest();
        trace.clear();
        HandleKeyDown(&aim, c.key, keyData(c.scanCode));
        EXPECT_EQ(aim.getAngle(), c.angle) << c.key;
        EXPECT_EQ(aim.isFireRequested(), c.fire) << c.key;
        EXPECT_EQ(trace.lines(), c.sdkCalls) << c.key;
    }
}

TEST_F(InputMapping, ScanCodeIsBits16To23Only) {
    // Auto-repeat count, extended-key, previous-state and transition bits around the scan code.
    const LPARAM repeated =
        static_cast<LPARAM>(0xC1000000u | (handset::kWheelUpScanCode << 16) | 3);
    // Here lParam is 0xC1F10003, whose bits 16-23 are 0xF1, the 241 in the trace. Two messages
    // take the angle from 10 to 5 to 0.
    HandleKeyDown(&aim, VK_UP, repeated);
    HandleKeyDown(&aim, VK_UP, repeated);
    EXPECT_EQ(aim.getAngle(), 0.0f) << "repeats nudge again";
    EXPECT_EQ(trace.lines().back(),
              R"({"call":"SmiKeyMsgIsFromWheelKey","args":[38,241],"result":1})");
}

TEST_F(InputMapping, AnythingButExactlyOneFromTheWheelIgnoresUpAndDown) {
    machine::failCall(machine::FaultableCall::SmiKeyMsgIsFromWheelKey);
    HandleKeyDown(&aim, VK_UP, keyData(handset::kWheelUpScanCode));
    HandleKeyDown(&aim, VK_DOWN, keyData(handset::kWheelDownScanCode));
    EXPECT_EQ(aim.getAngle(), 10.0f);
    EXPECT_EQ(trace.calls().size(), 2u);

    machine::clearFaults();
    handset::deviceProfile().hasWheelKey = false;
    HandleKeyDown(&aim, VK_UP, keyData(handset::kWheelUpScanCode));
    EXPECT_EQ(aim.getAngle(), 10.0f);
}

TEST_F(InputMapping, TapsFireWhereverTheyLand) {
    HandleTap(&aim);
    HandleKeyDown(&aim, VK_RETURN, keyData(0x1C));
    HandleTap(&aim);
    EXPECT_TRUE(aim.isFireRequested());
    EXPECT_EQ(aim.getAngle(), 10.0f);
    EXPECT_TRUE(trace.lines().empty());
}

TEST_F(InputMapping, InputBeforeTheAimExistsIsIgnored) {
    // An up key with a wheel scan code would normally reach the SDK, so the empty trace shows that
    // the null check comes before that query.
    HandleKeyDown(nullptr, VK_UP, keyData(handset::kWheelUpScanCode));
    HandleKeyDown(nullptr, VK_LEFT, 0);
    HandleTap(nullptr);
    EXPECT_TRUE(trace.lines().empty());
}

} // namespace
