#include "device/Feedback.h"

#include <windows.h>

namespace {

constexpr std::uint32_t kShortestNoteMs = 500;

// The colours of the bubble sprites, by colour index.
constexpr COLORREF kLedColors[] = {
    0,                  // dark
    RGB(0, 0, 255),     // blue
    RGB(0, 255, 0),     // green
    RGB(0, 255, 255),   // cyan
    RGB(255, 0, 0),     // red
    RGB(255, 0, 255),   // magenta
    RGB(255, 255, 0),   // yellow
    RGB(255, 255, 255), // white
};

COLORREF ledColorFor(int colorIndex) {
    if (colorIndex < 0 || colorIndex >= static_cast<int>(sizeof kLedColors / sizeof *kLedColors)) {
        return 0;
    }
    return kLedColors[colorIndex];
}

} // namespace

Feedback::Feedback() {
    // The LED's answer changes nothing: showColor calls it either way.
    SmiLedCapabilities ledCapabilities{};
    SmiLedGetCapabilities(0, &ledCapabilities);

    SmiHapticsCapabilities haptics{};
    if (SmiHapticsGetCapabilities(&haptics) != SMI_SUCCESS) {
        return;
    }
    if (SmiHapticsOpen(&hapticsHandle) != SMI_SUCCESS) {
        return;
    }
    note.durationMs =
        haptics.notePeriodMs > kShortestNoteMs ? haptics.notePeriodMs : kShortestNoteMs;
    note.strength = 255;
    if (haptics.levelControl != 0) {
        note.startLevel = 64;
        note.endLevel = 255;
    }
    note.periodMs = haptics.notePeriodMs;
    // A motor that honours ramps gets none: the pulse starts at once.
    if (haptics.rampControl != 0) {
        note.rampMs = 0;
    }
}

void Feedback::pulseFire() {
    playNote();
}

void Feedback::pulseStick() {
    playNote();
}

void Feedback::playNote() {
    SmiHapticsPlayNotes(hapticsHandle, 1, &note, 0, 0);
}

void Feedback::showColor(int colorIndex) {
    SmiLedPattern pattern{0, 750, 250, 4000, ledColorFor(colorIndex)};
    SmiLedTurnOn(0, &pattern);
}
