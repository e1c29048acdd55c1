// The window manager's controls for the emulator: the screen layout, input as the device delivers
// it, idle time, rotation, and what the emulator's chrome needs to draw. The program never sees
// this header; it only sees the Windows API that these controls drive.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace coredll {

// Screen layout: a taskbar at the top and the soft-key menu bar at the bottom; CW_USEDEFAULT
// windows get the work area between them.
constexpr int kTaskbarHeight = 26;
constexpr int kMenuBarHeight = 26;

// Sets the screen size (resizes machine::screen()); call before the program starts.
void setScreenSize(int width, int height);

// Idle time. Sleep(ms) hands control to the handler with (Sleep, ms). GetMessageW (and a modal
// dialog's loop) with an empty queue calls it with (WaitMessage, 0) again and again until a message
// is queued: the handler delivers the next input, advances the clock, or closes the program.
// Without a handler, Sleep advances the virtual clock (or sleeps in real mode) and a wait on an
// empty queue fails at once (GetMessageW returns -1, a modal dialog returns -1) instead of hanging.
enum class IdleReason { Sleep, WaitMessage };
using IdleHandler = void (*)(IdleReason reason, DWORD milliseconds);
void setIdleHandler(IdleHandler handler);

// Input, delivered to the window that has the focus (the open dialog, else the main window).
// lParam carries the repeat count 1 and the scan code in bits 16-23. With control held, the
// message goes through the accelerator table as a Ctrl chord would.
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
// WM_ACTIVATE (WA_INACTIVE or WA_ACTIVE) to the main window.
void setActive(bool active);
// Rotates the device to degrees (0, 90, 180, 270): the screen's sides swap when the orientation
// changes, HKLM\System\GDI\Rotation "Angle" is written, top-level windows are resized to the new
// work area (WM_SIZE) and WM_SETTINGCHANGE with 0x3002 is sent to them.
void rotateDisplay(int degrees);
int displayRotation();

// Registry seeding (the device profile); values of any type and size, for fault scenarios.
void setRegistryValue(HKEY root, const std::u16string& key, const std::u16string& name, DWORD type,
                      const std::vector<BYTE>& data);
void deleteRegistryValue(HKEY root, const std::u16string& key, const std::u16string& name);

// What the chrome draws.
struct DialogControlView {
    RECT bounds; // screen pixels
    std::u16string text;
    WORD iconResource; // non-zero for an icon control
};
struct DialogView {
    std::u16string caption;
    RECT bounds; // screen pixels
    bool doneButton;
    RECT doneButtonBounds; // in the taskbar, where a tap presses it
    std::vector<DialogControlView> controls;
};
struct ChromeView {
    std::u16string title;       // text of the main window, empty before it exists
    std::u16string softKeys[2]; // labels; empty without a menu bar
    RECT softKeyBounds[2];      // the halves of the menu bar, where a tap presses the key
    bool popupOpen;             // the right soft key's menu is showing
    std::vector<std::u16string> popupItems;
    std::vector<RECT> popupItemBounds; // one per item, stacked above the right soft key
    bool dialogOpen;
    DialogView dialog;
};
ChromeView chromeView();

// True once the main window has been destroyed.
bool mainWindowDestroyed();

// Forgets every window, class, message, registry value and hook (tests, and a second run in one
// process).
void resetWindowSystem();

} // namespace coredll
