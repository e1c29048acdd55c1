/*
 * Compares a snapshot of the chrome's visible values with the one the caller kept, and redraws
 * only on a difference.
 */
#include "emulator/ChromeState.h"

#include "coredll/user/ChromeView.h"
#include "emulator/Chrome.h"
#include "handset/DeviceProfile.h"

#include <utility>

namespace emulator {

ChromeState ChromeState::now(const machine::Screen& screen) {
    coredll::ChromeView view = coredll::chromeView();
    const handset::DeviceProfile& profile = handset::deviceProfile();
    return {view.title,    view.softKeys[0], view.softKeys[1], screen.width,
            screen.height, profile.ledLit,   profile.ledColor, view.popupOpen || view.dialogOpen};
}

// Not plain equality: an overlay on either side gives false. A default state therefore forces the
// first drawing, and the chrome is drawn once more after a popup or dialog closes.
bool ChromeState::sameAs(const ChromeState& other) const {
    return !overlay && !other.overlay && title == other.title && leftKey == other.leftKey &&
           rightKey == other.rightKey && width == other.width && height == other.height &&
           ledLit == other.ledLit && ledColor == other.ledColor;
}

void drawChromeIfChanged(machine::Screen& screen, ChromeState& drawn) {
    ChromeState state = ChromeState::now(screen);
    if (!state.sameAs(drawn)) {
        drawChrome(screen);
    }
    drawn = std::move(state);
}

} // namespace emulator
