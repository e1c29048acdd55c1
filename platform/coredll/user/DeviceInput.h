// Input as the device delivers it, for the emulator to inject: keys, taps, the soft keys and popup
// menu, a dialog's buttons, the system's close and activation. Everything is queued, so that it
// reaches the program's loop in order. The program never sees this header; it only sees the
// messages these produce.
#pragma once

#include <windows.h>

namespace coredll {

// Delivered to the window that has the focus (the open dialog, else the main window). lParam
// carries the repeat count 1 and the scan code in bits 16-23. With control held, the message goes
// through the accelerator table as a Ctrl chord would.
void pressKey(UINT virtualKey, UINT scanCode, bool controlHeld = false);
// A tap at screen coordinates: on the soft-key bar it presses that soft key, on an open popup menu
// it chooses that item, inside a window's client area it sends WM_LBUTTONDOWN in client
// coordinates.
void tapScreen(int x, int y);
// 0 = left, 1 = right. The right key opens its popup menu (if it has one).
void pressSoftKey(int index);
// Chooses the item with this command from the open (or the right soft key's) popup menu.
void chooseMenuItem(UINT command);
// The open dialog's caption OK button (sends IDOK), or WM_CLOSE to the open dialog.
void pressDialogOk();
void closeDialog();
// WM_CLOSE to the main (first top-level) window, as the system's close does.
void closeMainWindow();
// True once the main window has been destroyed.
bool mainWindowDestroyed();
// WM_ACTIVATE (WA_INACTIVE or WA_ACTIVE) to the main window.
void setActive(bool active);

} // namespace coredll
