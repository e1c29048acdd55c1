// What keys and taps do to the aim; called by the window procedure, which returns 0 for every
// WM_KEYDOWN and WM_LBUTTONDOWN whatever these do. A null aim (no game yet) ignores the input.
#pragma once

#include <windows.h>

class AimControl;

// WM_KEYDOWN: Enter fires, left and right nudge by 5 degrees, up and down nudge only when they
// come from the wheel key (scan code in bits 16-23 of keyData). Auto-repeat nudges again.
void HandleKeyDown(AimControl* aim, WPARAM virtualKey, LPARAM keyData);
// WM_LBUTTONDOWN anywhere: fire.
void HandleTap(AimControl* aim);
