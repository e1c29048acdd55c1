/*
 * Keeps one profile object; a reset assigns over it, so held references stay valid.
 */
#include "handset/DeviceProfile.h"

namespace handset {
namespace {

DeviceProfile profile;

} // namespace

DeviceProfile& deviceProfile() {
    return profile;
}

void resetDeviceProfile() {
    profile = DeviceProfile{};
}

} // namespace handset
