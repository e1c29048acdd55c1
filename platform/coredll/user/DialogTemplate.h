// Classic dialog templates as the resource compiler writes them: the header, menu, class, caption,
// the font when DS_SETFONT is set, then DWORD-aligned items.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace coredll {

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    SHORT x = 0, y = 0, width = 0, height = 0;
    WORD id = 0;
    WORD classOrdinal = 0; // 0x0082 for a static control
    std::u16string className;
    std::u16string text;
    WORD textOrdinal = 0; // the icon of an icon control
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    SHORT x = 0, y = 0, width = 0, height = 0;
    std::u16string caption;
    WORD pointSize = 0;
    std::u16string font;
    std::vector<DialogItemTemplate> items;
};

// None for extended templates and for anything that does not fit in size bytes.
std::optional<DialogTemplate> parseDialogTemplate(const void* data, std::size_t size);

} // namespace coredll
