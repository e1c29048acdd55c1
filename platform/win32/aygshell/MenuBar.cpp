// The soft-key menu bar on the desktop: the buttons of the menu-bar resource become the items of
// the window's menu bar, in order, with their labels. A button with a popup opens that popup of the
// menu resource; one without sends its command. The window gets the frame a desktop window has
// and a client area twice the handheld's.
#include "aygshell/MenuBarResource.h"

#include <aygshell.h>

#include <optional>

namespace {

constexpr int kLabelLength = 64;
// The handheld's client area (240 x 268) at twice its size.
constexpr LONG kClientWidth = 480;
constexpr LONG kClientHeight = 536;
const wchar_t kBarClass[] = L"VantrelMenuBar";

using aygshell::MenuBarButton;
using aygshell::MenuBarResource;

std::optional<MenuBarResource> ReadBarResource(HINSTANCE instance, UINT id) {
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), RT_RCDATA);
    const void* data = found != nullptr ? LockResource(LoadResource(instance, found)) : nullptr;
    if (data == nullptr) {
        return std::nullopt;
    }
    return aygshell::parseMenuBarResource(data, SizeofResource(instance, found));
}

HMENU BuildMenu(HINSTANCE instance, const MenuBarResource& resource) {
    HMENU popups = LoadMenuW(instance, MAKEINTRESOURCEW(resource.menu));
    HMENU bar = CreateMenu();
    for (const MenuBarButton& button : resource.buttons) {
        wchar_t label[kLabelLength] = {};
        LoadStringW(instance, button.label, label, kLabelLength);
        HMENU popup = button.popup != aygshell::kNoMenu && popups != nullptr
                          ? GetSubMenu(popups, button.popup)
                          : nullptr;
        if (popup != nullptr) {
            AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), label);
        } else {
            AppendMenuW(bar, MF_STRING, button.command, label);
        }
    }
    // The popups now belong to the bar, which destroys them with itself.
    if (popups != nullptr) {
        while (RemoveMenu(popups, 0, MF_BYPOSITION)) {
        }
        DestroyMenu(popups);
    }
    return bar;
}

// The bar's window stands for the menu: destroying it takes the menu off its parent.
LRESULT CALLBACK BarWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        HWND parent = GetParent(window);
        HMENU menu = GetMenu(parent);
        SetMenu(parent, nullptr);
        DestroyMenu(menu);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateBarWindow(HWND parent, HINSTANCE instance) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = BarWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kBarClass;
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, kBarClass, nullptr, WS_CHILD, 0, 0, 0, 0, parent, nullptr, instance,
                           nullptr);
}

// A caption with the close and minimise buttons, and the client size of a handheld at twice its
// size; the window keeps that size, as the handheld's screen does.
void FrameForDesktop(HWND window) {
    LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    style = (style | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX) & ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
    SetWindowLongPtrW(window, GWL_STYLE, style);
    RECT frame = {0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(style), TRUE,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

} // namespace

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
    if (info == nullptr || info->hwndParent == nullptr) {
        return FALSE;
    }
    std::optional<MenuBarResource> resource = ReadBarResource(info->hInstRes, info->nToolBarId);
    if (!resource) {
        return FALSE;
    }
    HWND barWindow = CreateBarWindow(info->hwndParent, info->hInstRes);
    if (barWindow == nullptr) {
        return FALSE;
    }
    SetMenu(info->hwndParent, BuildMenu(info->hInstRes, *resource));
    FrameForDesktop(info->hwndParent);
    info->hwndMB = barWindow;
    return TRUE;
}
