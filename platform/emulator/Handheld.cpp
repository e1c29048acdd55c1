#include "Handheld.h"

#include "LevelChoice.h"
#include "RunInputs.h"

#include "coredll/kernel/FileSystem.h"
#include "coredll/registry/Registry.h"
#include "coredll/user/ScreenLayout.h"
#include "handset/DeviceProfile.h"
#include "machine/Faults.h"
#include "machine/Trace.h"

#include <cstdio>

namespace emulator {
namespace {

void setUpPeripherals(const Options& options) {
    handset::DeviceProfile& profile = handset::deviceProfile();
    profile.hasAccelerometer = options.accelerometer;
    profile.hasOpticalMouse = options.opticalMouse;
    profile.hasWheelKey = options.wheel;
    profile.hasHaptics = options.haptics;
    profile.hasLed = options.led;
    // Until the script tilts the device, it reports the --tilt vector (or lies level).
    profile.accelerometerVector = {options.tilt[0], options.tilt[1], options.tilt[2]};
}

// After the rotation, which writes the angle as a device does, so the seeded value is what the
// program reads.
void seedRegistryAngle(const RegistryValue& angle) {
    if (angle.present) {
        coredll::setRegistryValue(HKEY_LOCAL_MACHINE, coredll::kRotationKey,
                                  coredll::kRotationAngleValue, angle.type, angle.data);
    } else {
        coredll::deleteRegistryValue(HKEY_LOCAL_MACHINE, coredll::kRotationKey,
                                     coredll::kRotationAngleValue);
    }
}

} // namespace

bool setUpHandheld(const Options& options, std::string& error) {
    if (!options.deviceRoot.empty()) {
        coredll::setDeviceRoot(options.deviceRoot);
    }
    if (!placeChosenLevel(options, error)) {
        return false;
    }
    std::string note = unreadLevelNote(options);
    if (!note.empty()) {
        std::fprintf(stderr, "vantrel: %s\n", note.c_str());
    }
    error = outputOverInput(options);
    if (!error.empty()) {
        return false;
    }
    std::string reason;
    if (!options.tracePath.empty() && !machine::openTraceFile(options.tracePath, reason)) {
        error = "--trace: cannot write '" + options.tracePath + "': " + reason;
        return false;
    }
    coredll::setScreenSize(options.screenWidth, options.screenHeight, options.dpi);
    // At 0 degrees too: the rotation writes the angle the program reads.
    coredll::rotateDisplay(options.rotation);
    if (options.registryAngle) {
        seedRegistryAngle(*options.registryAngle);
    }
    setUpPeripherals(options);
    for (const Fault& fault : options.faults) {
        machine::failCall(fault.call, static_cast<int>(fault.nth));
    }
    return true;
}

} // namespace emulator
