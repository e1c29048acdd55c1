// The window manager's own bookkeeping, shared by the user-service files of coredll and by the
// shell (aygshell): the window table, z-order, activation and what the shell attaches to windows.
// Nothing here holds a window across a call into a window procedure: the procedure may destroy
// any window, so every step looks its window up again by handle.
#pragma once

#include <windows.h>

#include "ScreenLayout.h"

#include <memory>
#include <string>
#include <vector>

namespace coredll {

struct MenuCommand {
    std::u16string text;
    UINT command = 0;
};

// One soft key of a menu bar: pressing it sends command, or opens popup when it has one.
struct SoftKey {
    std::u16string label;
    UINT command = 0;
    bool enabled = false;
    std::vector<MenuCommand> popup;
};

struct DialogControl {
    RECT bounds; // pixels, in the dialog's client area
    std::u16string text;
    WORD iconResource = 0;
    WORD id = 0;
    bool button = false;
    HWND window = nullptr; // a button's child window, which its WM_COMMAND names
};

// The state of a modal dialog, kept with its window.
struct DialogState {
    DLGPROC proc = nullptr;
    bool started = false; // the procedure hears nothing before WM_SETFONT and WM_INITDIALOG
    bool ended = false;
    INT_PTR result = 0;
    bool doneButton = false;
    WORD defaultId = 0; // of the template's default push button; 0 for none
    std::vector<DialogControl> controls;
};

// What CreateWindowExW has worked out; internal windows (dialogs, menu bars) come in here too.
struct WindowSpec {
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    std::u16string className;
    std::u16string title;
    DWORD style = 0;
    DWORD exStyle = 0;
    // The window this one belongs to, given as CreateWindowExW's parent: the owner of a top-level
    // window (a dialog's), the parent of a child window (a menu bar's); null for a window of its
    // own, such as the main window.
    HWND owner = nullptr;
    RECT bounds{}; // screen pixels; a child's are in its owner's client area
    std::unique_ptr<DialogState> dialog;
    std::unique_ptr<std::vector<SoftKey>> softKeys; // set on a menu bar window
};

struct Window : WindowSpec {
    HWND handle = nullptr;
    bool visible = false;
    bool needsPaint = false;
    bool destroying = false;
};

bool isChild(const Window& window);

// The window that becomes active when handle stops being so (hidden or destroyed): its owner
// when that is a visible top-level window, else the topmost other one, else none.
HWND successorOf(HWND handle);
// Sends WM_CREATE and WM_SIZE, then shows a visible window; null when no window handle is left,
// or the window refused creation or was destroyed meanwhile.
HWND createWindow(WindowSpec spec, LPVOID parameter = nullptr);
Window* findWindow(HWND handle);
// Moves and resizes; sends WM_SIZE when the size changed.
void setWindowBounds(HWND handle, const RECT& bounds);
// Makes handle the active window, sending WM_ACTIVATE to the old and the new one.
void activateWindow(HWND handle);
// Windows owned by owner, children included, oldest first.
std::vector<HWND> ownedWindows(HWND owner);
// Top-level windows, front first.
const std::vector<HWND>& zOrder();
// The first unowned top-level window: the program's main window.
HWND mainWindow();
// The frontmost dialog, null when none is open.
HWND openDialog();
RECT clientRectOnScreen(const Window& window);

// Menu bars belong to a window; the chrome shows the one of the frontmost window, or of the
// nearest of its owners that has one.
HWND createMenuBar(HWND owner, std::vector<SoftKey> keys);
HWND shownMenuBar();
// The soft keys of the shown menu bar, with the window they send their commands to in *owner; null
// when no menu bar is shown.
const std::vector<SoftKey>* shownSoftKeys(HWND* owner);
// The popup menu of a soft key of the shown menu bar; -1 when none is open.
void openPopup(int key);
void closePopup();
int openPopupKey();
// Sets the active window without telling anyone, as when another program takes the foreground.
void noteActiveWindow(HWND handle);

// Forgets everything of its kind (resetWindowSystem).
void resetWindows();
void resetClasses();

} // namespace coredll
