#include "tests/win32/DialogTemplateCheck.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr WORD kAboutDialog = 105;
constexpr std::uint32_t kDialogStyle = 0x80C00048; // WS_POPUP, WS_CAPTION, DS_SETFONT, DS_FIXEDSYS
constexpr std::uint32_t kDialogExStyle = 0x80000000; // the device's caption OK button
constexpr std::uint32_t kIconStyle = 0x50000803; // WS_CHILD, WS_VISIBLE, SS_ICON, SS_REALSIZEIMAGE

// Skips a name that is either 0xFFFF and an ordinal or a zero-terminated string.
std::size_t SkipName(const std::vector<WORD>& words, std::size_t at) {
    if (at < words.size() && words[at] == 0xFFFF) {
        return at + 2;
    }
    while (at < words.size() && words[at] != 0) {
        ++at;
    }
    return at + 1;
}

std::uint32_t Long(const std::vector<WORD>& words, std::size_t at) {
    return words[at] | (static_cast<std::uint32_t>(words[at + 1]) << 16);
}

} // namespace

bool CheckDialogTemplate(const std::wstring& path, std::string* error) {
    HMODULE program = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC found = program != nullptr
                      ? FindResourceW(program, MAKEINTRESOURCEW(kAboutDialog), MAKEINTRESOURCEW(5))
                      : nullptr;
    const void* data = found != nullptr ? LockResource(LoadResource(program, found)) : nullptr;
    if (data == nullptr) {
        *error = "the program has no About box template";
        return false;
    }
    std::vector<WORD> words(SizeofResource(program, found) / 2);
    std::memcpy(words.data(), data, words.size() * 2);
    FreeLibrary(program);

    // Header: style, extended style, control count, x, y, width, height; menu, class, caption,
    // point size, font; then the first control, aligned to four bytes.
    std::size_t at = words.size() > 9 ? SkipName(words, SkipName(words, SkipName(words, 9))) : 0;
    at = (SkipName(words, at + 1) + 1) & ~std::size_t{1};
    if (at + 9 > words.size()) {
        *error = "the About box template is cut short";
        return false;
    }
    const WORD size[] = {words[7], words[8]};
    const WORD iconPlace[] = {words[at + 4], words[at + 5], words[at + 6], words[at + 7]};
    const WORD wantIconPlace[] = {12, 12, 21, 20};
    if (Long(words, 0) != kDialogStyle || Long(words, 2) != kDialogExStyle || words[4] != 3 ||
        size[0] != 156 || size[1] != 129) {
        *error = "the About box's styles, control count or size differ from the script";
        return false;
    }
    if (Long(words, at) != kIconStyle ||
        std::memcmp(iconPlace, wantIconPlace, sizeof iconPlace) != 0) {
        *error = "the About box's icon lost its style, place or size";
        return false;
    }
    return true;
}
