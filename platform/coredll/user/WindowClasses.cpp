// Window classes, and creating and finding windows by class.
#include "WindowManager.h"
#include "machine/CaseFold.h"

#include "machine/ForeignWindows.h"

#include <algorithm>
#include <map>

namespace coredll {
namespace {

// The name keeps the spelling it was registered with; the map's key is the case-folded form.
struct WindowClass {
    ATOM atom = 0;
    std::u16string name;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
};

std::map<std::u16string, WindowClass>& classes() {
    static std::map<std::u16string, WindowClass> theClasses;
    return theClasses;
}

// Atoms of registered classes, as the device numbers them.
ATOM nextAtom = 0xC000;

// Accepts a name or an atom. The pointer leads into the map, whose entries stay in place as others
// are added, so it holds until resetClasses.
const WindowClass* findClass(LPCWSTR name) {
    if (name == nullptr) {
        return nullptr;
    }
    // A pointer value below 0x10000 is an atom, not text, and must not be read as a string. The
    // map is keyed by name, so atoms are searched for one by one.
    if (IS_INTRESOURCE(name)) {
        ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
        for (auto& entry : classes()) {
            if (entry.second.atom == atom) {
                return &entry.second;
            }
        }
        return nullptr;
    }
    auto found = classes().find(machine::foldCase(name));
    return found == classes().end() ? nullptr : &found->second;
}

// CW_USEDEFAULT in x also replaces y, and in width also replaces height. On a 240 by 320 screen a
// top-level window with both defaults gets 0, 26, 240, 294; a child gets an empty rectangle at its
// parent's origin.
RECT placement(DWORD style, int x, int y, int width, int height) {
    bool child = (style & WS_CHILD) != 0;
    RECT area = workArea();
    if (x == CW_USEDEFAULT) {
        x = child ? 0 : area.left;
        y = child ? 0 : area.top;
    }
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : area.right - area.left;
        height = child ? 0 : area.bottom - area.top;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Added in 64 bits, because a large x plus a large width would overflow a signed int.
    return RECT{x, y, static_cast<LONG>(static_cast<std::int64_t>(x) + width),
                static_cast<LONG>(static_cast<std::int64_t>(y) + height)};
}

// A null title matches any window. Otherwise the match is exact, including case, and an empty
// title finds only untitled windows.
bool titleMatches(const Window& window, LPCWSTR title) {
    return title == nullptr || window.title == title;
}

} // namespace

// nextAtom is left alone, so numbering continues from where it was.
void resetClasses() {
    classes().clear();
}

} // namespace coredll

// Returns 0 for a class without a procedure or a proper text name, and for a name already taken,
// even if it differs only in case. The strings are copied, so the caller's structure is not needed
// afterwards.
ATOM RegisterClassW(const WNDCLASSW* windowClass) {
    if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr ||
        windowClass->lpszClassName == nullptr || IS_INTRESOURCE(windowClass->lpszClassName) ||
        windowClass->lpszClassName[0] == 0) {
        return 0;
    }
    std::u16string key = machine::foldCase(windowClass->lpszClassName);
    if (coredll::classes().count(key) != 0) {
        return 0;
    }
    coredll::WindowClass entry;
    entry.atom = coredll::nextAtom++;
    entry.name = windowClass->lpszClassName;
    entry.proc = windowClass->lpfnWndProc;
    entry.instance = windowClass->hInstance;
    coredll::classes()[key] = entry;
    return entry.atom;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU, HINSTANCE instance,
                     LPVOID parameter) {
    const coredll::WindowClass* windowClass = coredll::findClass(className);
    if (windowClass == nullptr) {
        return nullptr;
    }
    // A child needs a parent, and any parent given must exist: findWindow(nullptr) finds nothing,
    // so a child with a null parent fails here too.
    if ((parent != nullptr || (style & WS_CHILD) != 0) && coredll::findWindow(parent) == nullptr) {
        return nullptr;
    }
    coredll::WindowSpec spec;
    spec.proc = windowClass->proc;
    spec.instance = instance;
    spec.className = windowClass->name;
    spec.title = windowName == nullptr ? u"" : windowName;
    spec.style = style;
    spec.exStyle = exStyle;
    spec.owner = parent;
    spec.bounds = coredll::placement(style, x, y, width, height);
    bool topLevel = parent == nullptr && (style & WS_CHILD) == 0;
    // Copied now because the move into createWindow empties the spec, while publishing has to wait
    // until WM_CREATE has accepted the window.
    std::u16string publishedClass = spec.className;
    std::u16string publishedTitle = spec.title;
    HWND window = coredll::createWindow(std::move(spec), parameter);
    if (window != nullptr && topLevel) {
        // Other copies of the program, in other processes, look for this window by class and title.
        machine::publishWindow(publishedClass, publishedTitle);
    }
    return window;
}

namespace {

// A window of another process, found only by both its class name and its title.
HWND findForeignWindow(LPCWSTR className, LPCWSTR windowName) {
    // An atom is no string that could be compared with a name from elsewhere.
    if (className == nullptr || IS_INTRESOURCE(className) || windowName == nullptr) {
        return nullptr;
    }
    return static_cast<HWND>(const_cast<void*>(machine::findForeignWindow(className, windowName)));
}

} // namespace

// Looks through the program's own top-level windows first, hidden ones included, and turns to
// other processes only when none fits. Children are not in the z-order and are never found.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    const coredll::WindowClass* windowClass = nullptr;
    if (className != nullptr) {
        windowClass = coredll::findClass(className);
        // No class of that name is registered here, so the program's own windows need not be
        // searched.
        if (windowClass == nullptr) {
            return findForeignWindow(className, windowName);
        }
    }
    // Front first, so of several matches the frontmost wins.
    for (HWND handle : coredll::zOrder()) {
        const coredll::Window* window = coredll::findWindow(handle);
        if (window != nullptr &&
            (windowClass == nullptr ||
             machine::foldCase(window->className) == machine::foldCase(windowClass->name)) &&
            coredll::titleMatches(*window, windowName)) {
            return handle;
        }
    }
    return findForeignWindow(className, windowName);
}
