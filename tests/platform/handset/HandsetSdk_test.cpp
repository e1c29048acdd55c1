#include <HandsetSdk.h>

#include "handset/DeviceProfile.h"
#include "machine/Faults.h"
#include "tests/support/TraceCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using handset::deviceProfile;

class HandsetSdk : public ::testing::Test {
  protected:
    // Resetting before as well as after protects the test from state left by code outside this
    // fixture. The tests rely on the reset profile having an LED and haptics, but no accelerometer
    // and no optical mouse.
    void SetUp() override {
        handset::resetDeviceProfile();
        machine::clearFaults();
    }
    void TearDown() override {
        // This also drops hooks that captured a test's local variables, which are gone by now.
        handset::resetDeviceProfile();
        machine::clearFaults();
    }
    testing_support::TraceCapture trace;
};

TEST_F(HandsetSdk, CapabilityCallsCopyTheProfileAndTraceTheRecordAfterTheCall) {
    deviceProfile().hasAccelerometer = true;
    deviceProfile().hapticsCapabilities = {4, 300, 0, 7};
    SmiAccelerometerCapabilities accelerometer{};
    SmiHapticsCapabilities haptics{};
    SmiLedCapabilities led{};
    // Filled with nonzero values so that the zeroing on failure can be seen.
    SmiOpticalMouseCapabilities mouse{9, 9, 9, 9};

    EXPECT_EQ(SmiAccelerometerGetCapabilities(&accelerometer), SMI_SUCCESS);
    EXPECT_EQ(SmiHapticsGetCapabilities(&haptics), SMI_SUCCESS);
    EXPECT_EQ(SmiLedGetCapabilities(0, &led), SMI_SUCCESS);
    EXPECT_EQ(SmiOpticalMouseGetCapabilities(&mouse), SMI_ERROR_NOT_PRESENT);

    EXPECT_EQ(haptics.notePeriodMs, 300u);
    EXPECT_EQ(mouse.supportedModes, 0u) << "an absent device leaves the record zeroed";
    // Record arguments are traced by content after the call, so the refused mouse call shows zeros
    // instead of the nines passed in. 2147483649 is 0x80000001, SMI_ERROR_NOT_PRESENT as an
    // unsigned number.
    EXPECT_EQ(
        trace.lines(),
        (std::vector<std::string>{
            R"({"call":"SmiAccelerometerGetCapabilities","args":[[3,2000,12,50]],"result":0})",
            R"({"call":"SmiHapticsGetCapabilities","args":[[4,300,0,7]],"result":0})",
            R"({"call":"SmiLedGetCapabilities","args":[0,[24,1,60000,0]],"result":0})",
            R"({"call":"SmiOpticalMouseGetCapabilities","args":[[0,0,0,0]],"result":2147483649})",
        }));
}

TEST_F(HandsetSdk, VectorIsTheProfilesCurrentOneAndNeedsAnAccelerometer) {
    SmiAccelerometerVector vector{5, 5, 5};
    EXPECT_EQ(SmiAccelerometerGetVector(&vector), SMI_ERROR_NOT_PRESENT);
    EXPECT_EQ(vector.x, 0.0f);

    deviceProfile().hasAccelerometer = true;
    deviceProfile().accelerometerVector = {0.25f, -0.5f, 1.0f};
    EXPECT_EQ(SmiAccelerometerGetVector(&vector), SMI_SUCCESS);
    EXPECT_EQ(vector.y, -0.5f);
    EXPECT_EQ(trace.lines().back(),
              R"({"call":"SmiAccelerometerGetVector","args":[[0.25,-0.5,1]],"result":0})");

    // Present but with no reading: the read fails and hands back no vector.
    deviceProfile().accelerometerReading = false;
    EXPECT_EQ(SmiAccelerometerGetVector(&vector), SMI_ERROR_DEVICE_FAILURE);
    EXPECT_EQ(vector.y, 0.0f);
    deviceProfile().accelerometerReading = true;
    EXPECT_EQ(SmiAccelerometerGetVector(&vector), SMI_SUCCESS);
}

TEST_F(HandsetSdk, WheelKeyIsRecognisedByScanCode) {
    struct Case {
        bool hasWheel;
        std::uint32_t scanCode;
        SMI_RESULT expected;
    };
    // The virtual key passed is 38 in each case, so only the scan code and the profile can make
    // the difference. The last case has the right code but a device without a wheel.
    const std::vector<Case> cases = {
        {true, handset::kWheelUpScanCode, SMI_KEY_FROM_WHEEL},
        {true, handset::kWheelDownScanCode, SMI_KEY_FROM_WHEEL},
        {true, 0x11, 0},
        {true, 0x48, 0}, // the keyboard's up and down arrows
        {true, 0x50, 0},
        {false, handset::kWheelUpScanCode, 0},
    };
    for (const Case& c : cases) {
        deviceProfile().hasWheelKey = c.hasWheel;
        EXPECT_EQ(SmiKeyMsgIsFromWheelKey(38, c.scanCode), c.expected) << c.scanCode;
    }
    // 241 is kWheelUpScanCode from the first case, and result 1 is SMI_KEY_FROM_WHEEL.
    EXPECT_EQ(trace.lines().front(),
              R"({"call":"SmiKeyMsgIsFromWheelKey","args":[38,241],"result":1})");
}

TEST_F(HandsetSdk, HapticsPlayOnlyThroughTheOpenHandle) {
    std::vector<std::uint32_t> played;
    // The recorded number combines both arguments: one note of 500 ms gives 500 * 1 = 500.
    deviceProfile().onPlayNotes = [&](const SmiHapticsNote* notes, std::uint32_t count) {
        played.push_back(notes[0].durationMs * count);
    };
    SmiHapticsNote note{};
    note.strength = 255;
    note.durationMs = 500;

    // Before any open the profile holds no handle, and 0 must not be taken for a match with that
    // empty state.
    EXPECT_EQ(SmiHapticsPlayNotes(0, 1, &note, 0, 0), SMI_ERROR_INVALID_HANDLE);
    SMI_HANDLE handle = 0;
    ASSERT_EQ(SmiHapticsOpen(&handle), SMI_SUCCESS);
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(SmiHapticsPlayNotes(handle + 1, 1, &note, 0, 0), SMI_ERROR_INVALID_HANDLE);
    EXPECT_EQ(SmiHapticsPlayNotes(handle, 1, &note, 0, 0), SMI_SUCCESS);
    EXPECT_EQ(played, std::vector<std::uint32_t>{500});
    // The note is traced as its 24 raw bytes, little-endian: strength 255 comes first, and the
    // duration 500 = 0x01F4 appears as 244,1 at offset 4.
    EXPECT_EQ(trace.lines().back(),
              "{\"call\":\"SmiHapticsPlayNotes\",\"args\":[" + std::to_string(handle) +
                  ",1,[255,0,0,0,244,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],0,0],\"result\":0}");

    EXPECT_EQ(SmiHapticsClose(handle), SMI_SUCCESS);
    EXPECT_EQ(SmiHapticsPlayNotes(handle, 1, &note, 0, 0), SMI_ERROR_INVALID_HANDLE);
    // A closed handle is dead for closing too, not just for playing.
    EXPECT_EQ(SmiHapticsClose(handle), SMI_ERROR_INVALID_HANDLE);
    // Still one entry, so none of the refused calls reached the hook.
    EXPECT_EQ(played.size(), 1u);
}

TEST_F(HandsetSdk, NoteCountsBeyondTheMotorAreRefusedWithoutReadingTheNotes) {
    SMI_HANDLE handle = 0;
    SmiHapticsOpen(&handle);
    SmiHapticsNote note{};
    // One above the limit is the smallest count that is too large.
    const std::uint32_t tooMany = deviceProfile().hapticsCapabilities.maxNotes + 1;
    // Only one note exists behind the pointer, so reading as many as the larger counts claim would
    // run past it. The trace therefore has to show null in place of the notes.
    for (std::uint32_t count : {0u, tooMany, 0xFFFFFFFFu}) {
        trace.clear();
        EXPECT_EQ(SmiHapticsPlayNotes(handle, count, &note, 0, 0), SMI_ERROR_INVALID_ARGUMENT);
        EXPECT_NE(trace.lines().at(0).find("," + std::to_string(count) + ",null,0,0]"),
                  std::string::npos)
            << trace.lines()[0];
    }
    EXPECT_EQ(SmiHapticsPlayNotes(handle, 1, nullptr, 0, 0), SMI_ERROR_INVALID_ARGUMENT);
}

TEST_F(HandsetSdk, LedTurnOnLightsTheProfilesLedAndCallsTheHook) {
    std::vector<std::uint32_t> colors;
    deviceProfile().onLedTurnOn = [&](std::uint32_t, const SmiLedPattern& pattern) {
        colors.push_back(pattern.color);
    };
    const SmiLedPattern pattern{0, 750, 250, 4000, 0x0000FF};
    // The valid index is 0; a refused index must change neither the profile nor call the hook.
    EXPECT_EQ(SmiLedTurnOn(1, &pattern), SMI_ERROR_INVALID_ARGUMENT);
    EXPECT_FALSE(deviceProfile().ledLit);
    EXPECT_EQ(SmiLedTurnOn(0, &pattern), SMI_SUCCESS);
    EXPECT_TRUE(deviceProfile().ledLit);
    EXPECT_EQ(deviceProfile().ledColor, 0x0000FFu);
    EXPECT_EQ(colors, std::vector<std::uint32_t>{0x0000FF});
    EXPECT_EQ(trace.lines().back(),
              R"({"call":"SmiLedTurnOn","args":[0,[0,750,250,4000,255]],"result":0})");

    // With the LED removed, the same call that just worked is refused, and the hook's count stays
    // at 1.
    deviceProfile().hasLed = false;
    EXPECT_EQ(SmiLedTurnOn(0, &pattern), SMI_ERROR_NOT_PRESENT);
    EXPECT_EQ(colors.size(), 1u);
}

TEST_F(HandsetSdk, OpticalMouseModeIsKeptWhenTheMouseExists) {
    // A refused mode must not be stored, or it would take effect once the mouse exists.
    EXPECT_EQ(SmiOpticalMouseSetMode(SMI_OPTICAL_MOUSE_MODE_KEYS), SMI_ERROR_NOT_PRESENT);
    EXPECT_EQ(deviceProfile().opticalMouseMode, 0u);
    deviceProfile().hasOpticalMouse = true;
    EXPECT_EQ(SmiOpticalMouseSetMode(SMI_OPTICAL_MOUSE_MODE_KEYS), SMI_SUCCESS);
    EXPECT_EQ(deviceProfile().opticalMouseMode, SMI_OPTICAL_MOUSE_MODE_KEYS);
}

TEST_F(HandsetSdk, EveryCallFailsOnRequestAndLeavesItsOutRecordZeroed) {
    // A reference, so the changes reach the global profile that the calls read.
    handset::DeviceProfile& profile = deviceProfile();
    profile.hasAccelerometer = true;
    profile.hasOpticalMouse = true;
    // Opened before any fault is set, because the play and close cases need a valid handle for
    // their second, successful call.
    SMI_HANDLE openHandle = 0;
    ASSERT_EQ(SmiHapticsOpen(&openHandle), SMI_SUCCESS);

    // All out records start as ones, so a zero afterwards proves that the failing call cleared
    // them.
    SmiAccelerometerCapabilities accelerometer{1, 1, 1, 1};
    SmiAccelerometerVector vector{1, 1, 1};
    SmiOpticalMouseCapabilities mouse{1, 1, 1, 1};
    SmiLedCapabilities led{1, 1, 1, 1};
    SmiHapticsCapabilities haptics{1, 1, 1, 1};
    SMI_HANDLE handle = 1;
    const SmiHapticsNote note{};
    const SmiLedPattern pattern{};
    // A null zeroed marks a call that has no out record to check.
    struct Case {
        const char* name;
        std::function<SMI_RESULT()> call;
        std::function<bool()> zeroed;
    };
    // Order matters: close comes last because the play case still uses openHandle. The open case
    // opens once more in between, and openHandle must keep working after that.
    const std::vector<Case> cases = {
        {"SmiAccelerometerGetCapabilities",
         [&] { return SmiAccelerometerGetCapabilities(&accelerometer); },
         [&] { return accelerometer.rangeMilliG == 0; }},
        {"SmiAccelerometerGetVector", [&] { return SmiAccelerometerGetVector(&vector); },
         [&] { return vector.x == 0 && vector.z == 0; }},
        {"SmiOpticalMouseGetCapabilities", [&] { return SmiOpticalMouseGetCapabilities(&mouse); },
         [&] { return mouse.supportedModes == 0; }},
        {"SmiOpticalMouseSetMode", [] { return SmiOpticalMouseSetMode(1); }, nullptr},
        {"SmiKeyMsgIsFromWheelKey",
         [] { return SmiKeyMsgIsFromWheelKey(38, handset::kWheelUpScanCode); }, nullptr},
        {"SmiLedGetCapabilities", [&] { return SmiLedGetCapabilities(0, &led); },
         [&] { return led.colorBits == 0; }},
        {"SmiLedTurnOn", [&] { return SmiLedTurnOn(0, &pattern); }, nullptr},
        {"SmiHapticsGetCapabilities", [&] { return SmiHapticsGetCapabilities(&haptics); },
         [&] { return haptics.notePeriodMs == 0; }},
        {"SmiHapticsOpen", [&] { return SmiHapticsOpen(&handle); }, [&] { return handle == 0; }},
        {"SmiHapticsPlayNotes", [&] { return SmiHapticsPlayNotes(openHandle, 1, &note, 0, 0); },
         nullptr},
        {"SmiHapticsClose", [&] { return SmiHapticsClose(openHandle); }, nullptr},
    };
    for (const Case& c : cases) {
        // The count 1 makes the very next call fail. An unknown name would throw from value() here
        // instead of testing nothing.
        machine::failCall(machine::faultableCallNamed(c.name).value(), 1);
        trace.clear();
        SMI_RESULT result = c.call();
        EXPECT_NE(result, SMI_SUCCESS) << c.name;
        // This call reports a wheel key with 1 and another key with 0, so a failure has to differ
        // from both.
        EXPECT_NE(result, SMI_KEY_FROM_WHEEL) << c.name;
        if (c.zeroed) {
            EXPECT_TRUE(c.zeroed()) << c.name;
        }
        // A failed call is still traced, exactly once and with its error code.
        ASSERT_EQ(trace.calls(), std::vector<std::string>{c.name});
        EXPECT_NE(trace.lines()[0].find("\"result\":" + std::to_string(result)), std::string::npos);
        // The fault is used up by the first call, so the same call now gives its normal answer.
        EXPECT_EQ(c.call(), c.name == std::string("SmiKeyMsgIsFromWheelKey") ? SMI_KEY_FROM_WHEEL
                                                                             : SMI_SUCCESS)
            << c.name << " succeeds again once the fault has passed";
    }
    EXPECT_EQ(profile.openHapticsHandle, 0u) << "the last case closed it";
}

TEST_F(HandsetSdk, NullRecordsAreRefusedAndTracedAsNull) {
    // The accelerometer is present, so the null pointer is the only reason for the refusal.
    deviceProfile().hasAccelerometer = true;
    EXPECT_EQ(SmiAccelerometerGetVector(nullptr), SMI_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(SmiHapticsOpen(nullptr), SMI_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(SmiLedTurnOn(0, nullptr), SMI_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(trace.lines(),
              (std::vector<std::string>{
                  R"({"call":"SmiAccelerometerGetVector","args":[null],"result":2147483650})",
                  R"({"call":"SmiHapticsOpen","args":[null],"result":2147483650})",
                  R"({"call":"SmiLedTurnOn","args":[0,null],"result":2147483650})",
              }));
    // A refused open must not leave a handle open that nobody received.
    EXPECT_EQ(deviceProfile().openHapticsHandle, 0u);
}

} // namespace
