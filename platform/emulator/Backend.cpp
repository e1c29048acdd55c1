// The one place where a backend's hooks are put in place for the run and taken away after it.
#include "Backend.h"

#include "handset/DeviceProfile.h"

namespace emulator {
namespace {

void installHooks(const Backend& backend) {
    coredll::setIdleHandler(backend.idle);
    handset::DeviceProfile& profile = handset::deviceProfile();
    // A null pointer leaves the hook empty: the SDK stand-in then answers without a host device.
    profile.onPlayNotes = backend.playNotes;
    profile.onLedTurnOn = backend.turnLedOn;
    machine::setForeignWindowHooks(backend.foreignWindows);
}

void removeHooks() {
    coredll::setIdleHandler(nullptr);
    handset::DeviceProfile& profile = handset::deviceProfile();
    profile.onPlayNotes = nullptr;
    profile.onLedTurnOn = nullptr;
    machine::setForeignWindowHooks({});
}

} // namespace

bool startBackend(const Backend& backend, const Options& options, std::string& error) {
    if (!backend.start(options, error)) {
        return false;
    }
    installHooks(backend);
    return true;
}

void finishBackend(const Backend& backend) {
    removeHooks();
    backend.finish();
}

} // namespace emulator
