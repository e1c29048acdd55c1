/*
 * Turns key and tap messages into calls on the aim: a fire request stays pending there, while a
 * nudge changes the angle at once and is clamped to -80..80.
 */
#include "app/InputMapping.h"

#include "app/AimControl.h"

#include <HandsetSdk.h>

namespace {

constexpr float kNudgeDegrees = 5.0f;

// The mask drops the flag bits above the scan code: 0x01480001 gives 0x48.
std::uint32_t scanCodeOf(LPARAM keyData) {
    return static_cast<std::uint32_t>((static_cast<ULONG_PTR>(keyData) >> 16) & 0xFF);
}

bool FromWheel(UINT virtualKey, LPARAM keyData) {
    return SmiKeyMsgIsFromWheelKey(virtualKey, scanCodeOf(keyData)) == SMI_KEY_FROM_WHEEL;
}

} // namespace

void HandleKeyDown(AimControl* aim, WPARAM virtualKey, LPARAM keyData) {
    if (aim == nullptr) {
        return;
    }
    switch (virtualKey) {
    case VK_RETURN:
        aim->requestFire();
        break;
    case VK_LEFT:
        aim->nudge(-kNudgeDegrees);
        break;
    case VK_RIGHT:
        aim->nudge(kNudgeDegrees);
        break;
    // Up turns the aim left, as VK_LEFT does, and down turns it right.
    case VK_UP:
        if (FromWheel(VK_UP, keyData)) {
            aim->nudge(-kNudgeDegrees);
        }
        break;
    case VK_DOWN:
        if (FromWheel(VK_DOWN, keyData)) {
            aim->nudge(kNudgeDegrees);
        }
        break;
    default:
        break;
    }
}

void HandleTap(AimControl* aim) {
    if (aim != nullptr) {
        aim->requestFire();
    }
}
