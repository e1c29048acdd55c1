// Device signals for game events: a short vibration when a bubble is fired or sticks, and the
// notification LED in the colour of the bubble after the one in the launcher. Probes the LED and
// the haptic motor once, at construction; every pulse plays the same note.
#pragma once

#include <HandsetSdk.h>

class Feedback {
  public:
    Feedback();
    Feedback(const Feedback&) = delete;
    Feedback& operator=(const Feedback&) = delete;

    void pulseFire();
    void pulseStick();
    // colorIndex 0..7; any other index shows black.
    void showColor(int colorIndex);

  private:
    void playNote();

    // Fields the constructor does not set stay zero, so the device never sees stale bytes.
    SmiHapticsNote note{};
    SMI_HANDLE hapticsHandle = 0;
};
