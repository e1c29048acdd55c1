// The classic menu template that holds a menu bar's popups. The parser refuses data that does not
// fit.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace aygshell {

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
