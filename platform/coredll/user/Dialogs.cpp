// Modal dialogs from classic templates: the box is an owned popup with the template's controls,
// run by its own message loop until EndDialog.
#include "DialogTemplate.h"
#include "MessageQueue.h"
#include "WindowManager.h"
#include "coredll/resources/ModuleResources.h"

#include "machine/Screen.h"

namespace coredll {
namespace {

// Dialog units to pixels for the system font: its base units on a 96-dpi screen, which grow with
// the font on a screen of higher DPI (whole pixels, as a font's average character cell is).
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

LONG pixelsX(int units) {
    return units * machine::screen().scaled(kBaseUnitX) / 4;
}
LONG pixelsY(int units) {
    return units * machine::screen().scaled(kBaseUnitY) / 8;
}

RECT pixelBox(int x, int y, int width, int height) {
    return RECT{pixelsX(x), pixelsY(y), pixelsX(x + width), pixelsY(y + height)};
}

constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;

std::vector<DialogControl> controlsOf(const DialogTemplate& dialog) {
    std::vector<DialogControl> controls;
    for (const DialogItemTemplate& item : dialog.items) {
        DialogControl control;
        control.bounds = pixelBox(item.x, item.y, item.width, item.height);
        control.text = item.text;
        bool icon = item.classOrdinal == kStaticClass && (item.style & 0x1F) == SS_ICON;
        control.iconResource = icon ? item.textOrdinal : 0;
        control.id = item.id;
        control.button = item.classOrdinal == kButtonClass;
        controls.push_back(std::move(control));
    }
    return controls;
}

// DM_GETDEFID's answer: the default push button's id with DC_HASDEFID, or 0 without one.
LRESULT defaultIdAnswer(HWND dialog) {
    Window* window = findWindow(dialog);
    WORD id = window != nullptr && window->dialog != nullptr ? window->dialog->defaultId : 0;
    return id != 0 ? MAKELPARAM(id, DC_HASDEFID) : 0;
}

WORD defaultButtonOf(const DialogTemplate& dialog) {
    for (const DialogItemTemplate& item : dialog.items) {
        if (item.classOrdinal == kButtonClass && (item.style & 0x0F) == BS_DEFPUSHBUTTON) {
            return item.id;
        }
    }
    return 0;
}

// The window of the box's button with that id; null when it has none.
HWND buttonWindow(HWND dialog, WORD id) {
    Window* window = findWindow(dialog);
    if (window == nullptr || window->dialog == nullptr) {
        return nullptr;
    }
    for (const DialogControl& control : window->dialog->controls) {
        if (control.button && control.id == id) {
            return control.window;
        }
    }
    return nullptr;
}

// A button's WM_COMMAND, as clicking it sends: the id, BN_CLICKED (0) and the button's window.
void sendButtonCommand(HWND dialog, WORD id) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, 0),
                 reinterpret_cast<LPARAM>(buttonWindow(dialog, id)));
}

LRESULT CALLBACK dialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* found = findWindow(window);
    DLGPROC proc = found != nullptr && found->dialog != nullptr && found->dialog->started
                       ? found->dialog->proc
                       : nullptr;
    if (proc != nullptr && proc(window, message, wParam, lParam) != FALSE) {
        return TRUE;
    }
    // What the dialog procedure leaves: closing posts IDCANCEL, painting validates, and the
    // default id is the template's default push button.
    if (message == WM_CLOSE) {
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0),
                     reinterpret_cast<LPARAM>(buttonWindow(window, IDCANCEL)));
    } else if (message == WM_PAINT) {
        DefWindowProcW(window, message, wParam, lParam);
    } else if (message == DM_GETDEFID) {
        return defaultIdAnswer(window);
    }
    return 0;
}

// Each button of the box gets a child window; the box draws them itself.
void addButtonWindows(HWND box) {
    Window* window = findWindow(box);
    for (std::size_t i = 0; window != nullptr && i < window->dialog->controls.size(); ++i) {
        if (!window->dialog->controls[i].button) {
            continue;
        }
        WindowSpec spec;
        spec.proc = DefWindowProcW;
        spec.className = u"Button";
        spec.title = window->dialog->controls[i].text;
        spec.style = WS_CHILD;
        spec.owner = box;
        spec.bounds = window->dialog->controls[i].bounds;
        HWND button = createWindow(std::move(spec));
        window = findWindow(box);
        if (window != nullptr) {
            window->dialog->controls[i].window = button;
        }
    }
}

HWND createDialog(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC proc) {
    WindowSpec spec;
    spec.proc = dialogWindowProc;
    spec.instance = instance;
    spec.className = u"Dialog";
    spec.title = dialog.caption;
    spec.style = dialog.style & ~WS_VISIBLE;
    spec.exStyle = dialog.exStyle;
    spec.owner = owner;
    RECT area = workArea();
    RECT frame = pixelBox(dialog.x, dialog.y, dialog.width, dialog.height);
    spec.bounds = RECT{area.left + frame.left, area.top + frame.top, area.left + frame.right,
                       area.top + frame.bottom};
    spec.dialog = std::make_unique<DialogState>();
    spec.dialog->proc = proc;
    spec.dialog->doneButton = (dialog.exStyle & WS_EX_CAPTIONOKBTN) != 0;
    spec.dialog->defaultId = defaultButtonOf(dialog);
    spec.dialog->controls = controlsOf(dialog);
    HWND box = createWindow(std::move(spec));
    addButtonWindows(box);
    return box;
}

bool dialogRunning(HWND dialog) {
    Window* window = findWindow(dialog);
    return window != nullptr && window->dialog != nullptr && !window->dialog->ended;
}

// Return chooses the default id (IDOK when the box has none) and Escape cancels, as the device's
// dialog manager does with the keys meant for the box; the procedure sees the command, not the key.
bool handledAsDialogKey(HWND dialog, const MSG& message) {
    if (message.message != WM_KEYDOWN || message.hwnd != dialog) {
        return false;
    }
    WORD command = 0;
    if (message.wParam == VK_RETURN) {
        LRESULT defaultId = SendMessageW(dialog, DM_GETDEFID, 0, 0);
        command = HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : IDOK;
    } else if (message.wParam == VK_ESCAPE) {
        command = IDCANCEL;
    } else {
        return false;
    }
    sendButtonCommand(dialog, command);
    return true;
}

// Runs until EndDialog, the box's destruction or the quit message (which stays posted for the
// program's own loop). Without an idle handler an empty queue ends the box with -1.
INT_PTR runModalLoop(HWND dialog) {
    while (dialogRunning(dialog)) {
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                return 0;
            }
            if (handledAsDialogKey(dialog, message)) {
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        } else if (hasIdleHandler()) {
            idle(IdleReason::WaitMessage, 0);
        } else {
            return -1;
        }
    }
    Window* window = findWindow(dialog);
    return window != nullptr ? window->dialog->result : 0;
}

INT_PTR runDialog(HINSTANCE instance, const void* data, std::size_t size, HWND owner, DLGPROC proc,
                  LPARAM initParam) {
    std::optional<DialogTemplate> dialog = parseDialogTemplate(data, size);
    if (!dialog || (owner != nullptr && findWindow(owner) == nullptr)) {
        return -1;
    }
    HWND box = createDialog(instance, *dialog, owner, proc);
    if (box == nullptr) {
        return -1;
    }
    findWindow(box)->dialog->started = true;
    // The system font (0), as the box draws its text with.
    SendMessageW(box, WM_SETFONT, 0, FALSE);
    if (dialogRunning(box)) {
        SendMessageW(box, WM_INITDIALOG, 0, initParam);
    }
    if (dialogRunning(box)) {
        ShowWindow(box, SW_SHOW);
    }
    INT_PTR result = runModalLoop(box);
    DestroyWindow(box);
    return result;
}

} // namespace
} // namespace coredll

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner,
                                DLGPROC dialogProc, LPARAM initParam) {
    std::size_t size = 0;
    const std::uint8_t* data = coredll::resourceBytesAt(dialogTemplate, &size);
    if (data == nullptr) {
        return -1;
    }
    return coredll::runDialog(instance, data, size, owner, dialogProc, initParam);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    coredll::Window* window = coredll::findWindow(dialog);
    if (window == nullptr || window->dialog == nullptr) {
        return FALSE;
    }
    window->dialog->ended = true;
    window->dialog->result = result;
    ShowWindow(dialog, SW_HIDE); // the owner becomes active again
    return TRUE;
}
