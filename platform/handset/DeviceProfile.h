// The emulated handset's peripherals as the SDK stand-in sees them: which exist, what they report,
// and what the program last asked of them. Plain state: tests and backends set it directly, and a
// backend that drives a real rumble motor or LED plugs its hooks in.
#pragma once

#include <HandsetSdk.h>

#include <cstdint>
#include <functional>
#include <set>

namespace handset {

// Scan codes the emulator's input layer puts into lParam for the wheel key's two directions. They
// lie above the keyboard's make codes (0x01-0x7F), so the arrow keys (0x48, 0x50) never pass for
// the wheel.
constexpr std::uint32_t kWheelUpScanCode = 0xF1;
constexpr std::uint32_t kWheelDownScanCode = 0xF2;

struct DeviceProfile {
    // Without an accelerometer the keys steer, which is what a desktop player has.
    bool hasAccelerometer = false;
    bool hasOpticalMouse = false;
    bool hasWheelKey = true;
    bool hasHaptics = true;
    bool hasLed = true;

    SmiAccelerometerCapabilities accelerometerCapabilities{3, 2000, 12, 50};
    SmiOpticalMouseCapabilities opticalMouseCapabilities{1, 400, 0, 0};
    SmiLedCapabilities ledCapabilities{24, 1, 60000, 0};
    SmiHapticsCapabilities hapticsCapabilities{16, 250, 1, 1};
    // Lying flat, screen up.
    SmiAccelerometerVector accelerometerVector{0.0f, 0.0f, -1.0f};
    // False while the sensor has no reading to give (a page whose aim comes from a finger that is
    // lifted): a vector read then fails as a device failure, and the caller keeps its aim.
    bool accelerometerReading = true;
    std::set<std::uint32_t> wheelScanCodes{kWheelUpScanCode, kWheelDownScanCode};

    // Written by the SDK calls.
    std::uint32_t opticalMouseMode = 0;
    SMI_HANDLE openHapticsHandle = 0;
    bool ledLit = false;
    std::uint32_t ledColor = 0;

    // Optional: a backend's rumble and LED outputs.
    std::function<void(const SmiHapticsNote* notes, std::uint32_t count)> onPlayNotes;
    std::function<void(std::uint32_t led, const SmiLedPattern& pattern)> onLedTurnOn;
};

// The one profile of the process.
DeviceProfile& deviceProfile();
// Back to the defaults above (hooks removed, haptics closed).
void resetDeviceProfile();

} // namespace handset
