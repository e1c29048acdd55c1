// The shell's menu-bar record (RCDATA): the menu holding the bar's popups, then one entry per
// button. The device's shell and the desktop's stand-in read it alike.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace aygshell {

constexpr WORD kNoMenu = 0xFFFF;

struct MenuBarButton {
    WORD image = 0;
    WORD command = 0;
    WORD state = 0;
    WORD style = 0;
    WORD label = 0; // string resource
    WORD popup = kNoMenu;
};

struct MenuBarResource {
    WORD menu = 0;
    std::vector<MenuBarButton> buttons;
};

// The record, or nothing when it is cut short.
std::optional<MenuBarResource> parseMenuBarResource(const void* data, std::size_t size);

} // namespace aygshell
