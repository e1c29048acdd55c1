// The resources a menu bar is built from: the shell's menu-bar record (RCDATA) and a classic menu
// template holding its popups. Both parsers refuse data that does not fit.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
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

std::optional<MenuBarResource> parseMenuBarResource(const void* data, std::size_t size);

struct MenuItem {
    WORD flags = 0;
    WORD command = 0; // not for popups
    std::u16string text;
    std::vector<MenuItem> items; // a popup's
};

constexpr WORD kMenuGrayed = 0x0001;
constexpr WORD kMenuDisabled = 0x0002;
constexpr WORD kMenuPopup = 0x0010;

// The top-level items of a version-0 menu template; nesting deeper than a few levels is refused.
std::optional<std::vector<MenuItem>> parseMenuTemplate(const void* data, std::size_t size);

} // namespace aygshell
