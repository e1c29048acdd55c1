/*
 * Keeps the program's windows in one table and delivers messages to their procedures. createWindow
 * enters a window, sends WM_CREATE and WM_SIZE and may show it; ShowWindow and SetForegroundWindow
 * can change the z-order and the active window; DestroyWindow ends in forget, which frees the
 * entry. Messages go out through SendMessageW as plain calls, so a procedure can re-enter these
 * functions and change the table under them. That is why state such as the active window is set
 * before a message is sent, and handles are looked up again after it.
 */
#include "WindowManager.h"

#include "DeviceInput.h"

#include "machine/ForeignWindows.h"
#include "machine/Handles.h"
#include "machine/Screen.h"

#include <algorithm>
#include <map>

namespace coredll {
namespace {

// The map owns the windows; order, active and main hold only handles. main stays set after its
// window is gone, which is how mainWindowDestroyed tells a closed main window from one that was
// never created.
struct WindowTable {
    std::map<std::uintptr_t, std::unique_ptr<Window>> windows;
    std::vector<HWND> order; // top-level windows, front first
    HWND active = nullptr;
    HWND main = nullptr;
};

WindowTable& table() {
    static WindowTable theTable;
    return theTable;
}

std::uintptr_t keyOf(HWND handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

int widthOf(const RECT& rect) {
    return rect.right - rect.left;
}
int heightOf(const RECT& rect) {
    return rect.bottom - rect.top;
}

bool answerClientArea(const void* window, std::int32_t ltrb[4]) {
    Window* found = findWindow(static_cast<HWND>(const_cast<void*>(window)));
    if (found == nullptr) {
        return false;
    }
    RECT area = clientRectOnScreen(*found);
    ltrb[0] = area.left;
    ltrb[1] = area.top;
    ltrb[2] = area.right;
    ltrb[3] = area.bottom;
    return true;
}

// style comes separately because the window's own copy has already lost WS_VISIBLE, while the
// record reports the style as it was requested.
CREATESTRUCTW creationRecord(const Window& window, DWORD style, LPVOID parameter) {
    CREATESTRUCTW create{};
    create.lpCreateParams = parameter;
    create.hInstance = window.instance;
    create.hwndParent = window.owner;
    create.x = window.bounds.left;
    create.y = window.bounds.top;
    create.cx = widthOf(window.bounds);
    create.cy = heightOf(window.bounds);
    create.style = static_cast<LONG>(style);
    create.dwExStyle = window.exStyle;
    return create;
}

void bringForward(HWND handle) {
    auto& order = table().order;
    auto at = std::find(order.begin(), order.end(), handle);
    if (at != order.end()) {
        order.erase(at);
        order.insert(order.begin(), handle);
    }
}

} // namespace

std::vector<HWND> ownedWindows(HWND owner) {
    std::vector<HWND> owned;
    for (auto& entry : table().windows) {
        if (entry.second->owner == owner) {
            owned.push_back(entry.second->handle);
        }
    }
    return owned;
}

namespace {

void forget(HWND handle) {
    WindowTable& windows = table();
    auto& order = windows.order;
    order.erase(std::remove(order.begin(), order.end(), handle), order.end());
    windows.windows.erase(keyOf(handle));
    if (windows.active == handle) {
        windows.active = nullptr;
    }
}

} // namespace

bool isChild(const Window& window) {
    return (window.style & WS_CHILD) != 0;
}

// The pointer lasts until forget erases the entry; adding other windows does not move it.
Window* findWindow(HWND handle) {
    auto found = table().windows.find(keyOf(handle));
    return found == table().windows.end() ? nullptr : found->second.get();
}

HWND createWindow(WindowSpec spec, LPVOID parameter) {
    machine::setClientAreaQuery(answerClientArea);
    // Never reused, so a stale handle is never mistaken for a newer window.
    HWND handle = reinterpret_cast<HWND>(machine::newHandle(machine::HandleKind::Window));
    if (handle == nullptr) {
        return nullptr;
    }
    DWORD style = spec.style;
    auto window = std::make_unique<Window>();
    static_cast<WindowSpec&>(*window) = std::move(spec);
    // The visible field holds this state instead. It is false until ShowWindow sets it, so a
    // window still being created is neither painted nor picked as a successor.
    window->style &= ~WS_VISIBLE;
    window->handle = handle;
    bool child = isChild(*window);
    HWND owner = window->owner;
    RECT bounds = window->bounds;
    CREATESTRUCTW create = creationRecord(*window, style, parameter);
    table().windows[keyOf(handle)] = std::move(window);
    if (!child) {
        table().order.insert(table().order.begin(), handle);
        if (table().main == nullptr && owner == nullptr) {
            table().main = handle;
        }
    }

    // The window is already in the table, so the procedure can use its handle during WM_CREATE. An
    // answer of -1 refuses creation, and the window is destroyed again.
    if (SendMessageW(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (findWindow(handle) == nullptr) {
        return nullptr;
    }
    SendMessageW(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(widthOf(bounds), heightOf(bounds)));
    if ((style & WS_VISIBLE) != 0) {
        ShowWindow(handle, SW_SHOW);
    }
    return findWindow(handle) == nullptr ? nullptr : handle;
}

void setWindowBounds(HWND handle, const RECT& bounds) {
    Window* window = findWindow(handle);
    if (window == nullptr) {
        return;
    }
    RECT old = window->bounds;
    window->bounds = bounds;
    if (widthOf(old) != widthOf(bounds) || heightOf(old) != heightOf(bounds)) {
        // A hidden window needs no mark here, as ShowWindow marks it when it appears.
        window->needsPaint = window->visible;
        SendMessageW(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(widthOf(bounds), heightOf(bounds)));
    }
}

HWND successorOf(HWND handle) {
    const Window* window = findWindow(handle);
    const Window* owner = window != nullptr ? findWindow(window->owner) : nullptr;
    // The destroying test matters when an owner goes down: it destroys its owned windows first,
    // and an active dialog among them must not hand activation back to an owner that is about to
    // vanish.
    const auto takes = [handle](const Window* candidate) {
        return candidate != nullptr && candidate->handle != handle && candidate->visible &&
               !candidate->destroying && !isChild(*candidate);
    };
    if (takes(owner)) {
        return owner->handle;
    }
    for (HWND other : table().order) {
        if (takes(findWindow(other))) {
            return other;
        }
    }
    return nullptr;
}

void activateWindow(HWND handle) {
    HWND previous = table().active;
    if (previous == handle) {
        return;
    }
    // Set before the messages, so a procedure that activates the same handle in reply returns at
    // once instead of recursing. The new window is looked up only after the first message, which
    // may have destroyed it.
    table().active = handle;
    if (findWindow(previous) != nullptr) {
        SendMessageW(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0),
                     reinterpret_cast<LPARAM>(handle));
    }
    if (findWindow(handle) != nullptr) {
        SendMessageW(handle, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0),
                     reinterpret_cast<LPARAM>(previous));
    }
}

void noteActiveWindow(HWND handle) {
    table().active = handle;
}

// This is the live list: copy it before a walk that sends messages, as rotateDisplay does.
const std::vector<HWND>& zOrder() {
    return table().order;
}

HWND mainWindow() {
    return findWindow(table().main) == nullptr ? nullptr : table().main;
}

HWND openDialog() {
    for (HWND handle : table().order) {
        Window* window = findWindow(handle);
        if (window != nullptr && window->dialog != nullptr && !window->dialog->ended) {
            return handle;
        }
    }
    return nullptr;
}

RECT clientRectOnScreen(const Window& window) {
    RECT area = window.bounds;
    Window* parent = isChild(window) ? findWindow(window.owner) : nullptr;
    if (parent != nullptr) {
        // Adds up the origins of the parents: a child at left 10, top 20 in a window at 0, 26 lies
        // at 10, 46. A top-level window's bounds are already screen pixels, so its owner is not
        // added.
        RECT origin = clientRectOnScreen(*parent);
        area.left += origin.left;
        area.right += origin.left;
        area.top += origin.top;
        area.bottom += origin.top;
    }
    return area;
}

void resetWindows() {
    table() = WindowTable{};
}

bool mainWindowDestroyed() {
    return table().main != nullptr && findWindow(table().main) == nullptr;
}

} // namespace coredll

using coredll::findWindow;
using coredll::Window;

BOOL DestroyWindow(HWND handle) {
    Window* window = findWindow(handle);
    if (window == nullptr || window->destroying) {
        return FALSE;
    }
    // Stops recursion: a procedure that calls DestroyWindow on this handle during the steps below
    // gets FALSE. From here on only the handle is used, not the pointer.
    window->destroying = true;
    for (HWND owned : coredll::ownedWindows(handle)) {
        DestroyWindow(owned);
    }
    // The window is deactivated before it hears of its end; the queue then drops what was posted
    // to it.
    if (coredll::table().active == handle) {
        coredll::activateWindow(coredll::successorOf(handle));
    }
    // The entry is still in the table, so the procedure can look at its window one last time;
    // forget then makes the handle unknown.
    SendMessageW(handle, WM_DESTROY, 0, 0);
    coredll::forget(handle);
    return TRUE;
}

BOOL ShowWindow(HWND handle, int command) {
    Window* window = findWindow(handle);
    if (window == nullptr) {
        return FALSE;
    }
    BOOL wasVisible = window->visible ? TRUE : FALSE;
    if (command == SW_HIDE) {
        window->visible = false;
        if (coredll::table().active == handle) {
            coredll::activateWindow(coredll::successorOf(handle));
        }
        return wasVisible;
    }
    // Must come before visible changes: a window that was hidden gains a paint request, one
    // already shown keeps what it had.
    window->needsPaint = window->needsPaint || !window->visible;
    window->visible = true;
    bool activates = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE;
    if (activates && !coredll::isChild(*window)) {
        coredll::bringForward(handle);
        coredll::activateWindow(handle);
    }
    return wasVisible;
}

BOOL SetForegroundWindow(HWND handle) {
    if (machine::bringForeignWindowForward(handle)) {
        return TRUE; // another process's window: that process brings it forward
    }
    // Bit 0 of the handle is a flag that asks for the owned windows too: 0x1001 means window
    // 0x1000 and those it owns.
    bool withOwned = (reinterpret_cast<std::uintptr_t>(handle) & 1) != 0;
    HWND window =
        reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(handle) & ~std::uintptr_t{1});
    Window* found = findWindow(window);
    if (found == nullptr || coredll::isChild(*found)) {
        return FALSE;
    }
    coredll::bringForward(window);
    HWND front = window;
    if (withOwned) {
        // Each one goes in front of the one before, so with owned A and B the order ends as B, A,
        // window, and B is activated.
        for (HWND owned : coredll::ownedWindows(window)) {
            Window* ownedWindow = findWindow(owned);
            if (ownedWindow != nullptr && !coredll::isChild(*ownedWindow)) {
                coredll::bringForward(owned);
                front = owned;
            }
        }
    }
    coredll::activateWindow(front);
    return TRUE;
}

BOOL UpdateWindow(HWND handle) {
    Window* window = findWindow(handle);
    if (window == nullptr) {
        return FALSE;
    }
    // Goes straight to the procedure, past the queue. The request stays open if the procedure does
    // not call BeginPaint.
    if (window->visible && window->needsPaint) {
        SendMessageW(handle, WM_PAINT, 0, 0);
    }
    return TRUE;
}

BOOL GetClientRect(HWND handle, LPRECT rect) {
    Window* window = findWindow(handle);
    if (window == nullptr || rect == nullptr) {
        return FALSE;
    }
    *rect = RECT{0, 0, coredll::widthOf(window->bounds), coredll::heightOf(window->bounds)};
    return TRUE;
}

BOOL ClientToScreen(HWND handle, LPPOINT point) {
    Window* window = findWindow(handle);
    if (window == nullptr || point == nullptr) {
        return FALSE;
    }
    RECT area = coredll::clientRectOnScreen(*window);
    point->x += area.left;
    point->y += area.top;
    return TRUE;
}

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
    Window* window = findWindow(handle);
    if (window == nullptr || paint == nullptr) {
        return nullptr;
    }
    *paint = PAINTSTRUCT{};
    // Nothing draws through this DC; it only has to be a non-null value the program hands back.
    paint->hdc = reinterpret_cast<HDC>(handle);
    // The whole client area is given each time, as needsPaint records no smaller region.
    GetClientRect(handle, &paint->rcPaint);
    window->needsPaint = false;
    return paint->hdc;
}

BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint) {
    return findWindow(handle) != nullptr && paint != nullptr ? TRUE : FALSE;
}

// Delivery to a window procedure belongs to the window table: the queue and every other caller
// come here.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The 0 for a window without a procedure lets WM_CREATE pass, since createWindow takes only -1
    // as a refusal.
    const coredll::Window* target = coredll::findWindow(window);
    if (target == nullptr || target->proc == nullptr) {
        return 0;
    }
    // Copied before the call: the procedure may destroy its own window.
    WNDPROC proc = target->proc;
    return proc(window, message, wParam, lParam);
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_CLOSE) {
        DestroyWindow(window);
    } else if (message == WM_PAINT) {
        // The pair draws nothing but clears needsPaint. Without it, a program that leaves WM_PAINT
        // to this default would be handed the same request again and again.
        PAINTSTRUCT paint;
        if (BeginPaint(window, &paint) != nullptr) {
            EndPaint(window, &paint);
        }
    }
    return 0;
}
