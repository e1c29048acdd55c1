/*
 * Translates scripted events and wheel turns into calls on the emulated device: key presses,
 * screen taps, soft keys, dialog buttons and window activation. deliverEvent picks the call by the
 * event's kind, while turnWheel also serves callers outside scripts. A tilt is different, as it
 * just stores a new vector in the shared device profile.
 */
#include "Input.h"

#include "coredll/user/ChromeView.h"
#include "coredll/user/DeviceInput.h"
#include "coredll/user/ScreenLayout.h"
#include "handset/DeviceProfile.h"
#include "machine/CaseFold.h"
#include "machine/Utf.h"

#include <algorithm>

namespace emulator {
namespace {

constexpr int kMostWheelNotches = 8;

// Both sides are brought to UTF-8 and case-folded, so a script's "new game" matches the menu's
// "New Game".
bool sameLabel(const std::u16string& label, const std::string& wanted) {
    return machine::foldCase(machine::utf8FromUtf16(label)) == machine::foldCase(wanted);
}

// Opens the right soft key's popup and taps the item with that label, as the user would.
void chooseMenuItemLabelled(const std::string& wanted) {
    coredll::ChromeView view = coredll::chromeView();
    if (!view.popupOpen) {
        coredll::pressSoftKey(1);
        // The view fetched above was taken before the popup opened, so it has to be fetched again
        // to list the items.
        view = coredll::chromeView();
    }
    for (std::size_t i = 0; i < view.popupItems.size(); ++i) {
        // An item without bounds cannot be tapped. When no label matches, nothing is tapped and
        // the popup stays as it is.
        if (sameLabel(view.popupItems[i], wanted) && i < view.popupItemBounds.size()) {
            const RECT& item = view.popupItemBounds[i];
            // The tap goes to the middle of the item: left 100 and right 180 give x = 140.
            coredll::tapScreen((item.left + item.right) / 2, (item.top + item.bottom) / 2);
            return;
        }
    }
}

} // namespace

void turnWheel(WheelTurn turn, int notches) {
    // A device without a wheel key has nothing to turn.
    if (!handset::deviceProfile().hasWheelKey) {
        return;
    }
    const bool up = turn == WheelTurn::Up;
    // Zero or negative notches press nothing, and 20 notches press the key 8 times.
    for (int i = 0; i < std::min(notches, kMostWheelNotches); ++i) {
        coredll::pressKey(up ? VK_UP : VK_DOWN,
                          up ? handset::kWheelUpScanCode : handset::kWheelDownScanCode);
    }
}

void deliverEvent(const ScriptEvent& event) {
    handset::DeviceProfile& profile = handset::deviceProfile();
    switch (event.kind) {
    case EventKind::Key:
        coredll::pressKey(event.virtualKey, event.scanCode);
        break;
    case EventKind::Wheel:
        // One event is one notch. A negative direction turns up; zero or a positive one turns
        // down.
        turnWheel(event.direction < 0 ? WheelTurn::Up : WheelTurn::Down);
        break;
    case EventKind::Ctrl:
        coredll::pressKey(event.virtualKey, 0, true);
        break;
    case EventKind::Tap:
        // Client coordinates of the main window, which sits right below the taskbar.
        coredll::tapScreen(event.x, event.y + coredll::taskbarHeight());
        break;
    case EventKind::Tilt:
        // The vector replaces the previous one and stays until the next tilt event.
        profile.accelerometerVector = {event.tilt[0], event.tilt[1], event.tilt[2]};
        break;
    case EventKind::Rotate:
        coredll::rotateDisplay(event.degrees);
        break;
    case EventKind::Deactivate:
        coredll::setActive(false);
        break;
    case EventKind::Activate:
        coredll::setActive(true);
        break;
    case EventKind::SoftKey:
        coredll::pressSoftKey(event.softKey);
        break;
    case EventKind::Menu:
        chooseMenuItemLabelled(event.label);
        break;
    case EventKind::DialogOk:
        coredll::pressDialogOk();
        break;
    case EventKind::DialogClose:
        coredll::closeDialog();
        break;
    case EventKind::Close:
        coredll::closeMainWindow();
        break;
    }
}

} // namespace emulator
