#include "level/LevelLoader.h"

#include "game/Board.h"

#include <windows.h>

#include <memory>
#include <new>

namespace {

// The folder of the running program, without a trailing backslash; empty (the root) for a name
// without any backslash. The name is looked at up to MAX_PATH units even when not terminated.
void cutToDirectory(WCHAR* name) {
    int lastBackslash = 0;
    for (int i = 0; i < MAX_PATH && name[i] != 0; ++i) {
        if (name[i] == u'\\') {
            lastBackslash = i;
        }
    }
    name[lastBackslash] = 0;
}

// The whole file as the board's 16-bit text; null when it cannot be read: an unknown size, one
// above the largest level file (checked before anything is read, so a huge file costs nothing),
// or no memory for it. The file holds UTF-16LE code units, so its bytes go straight into char16_t
// units, whatever type WCHAR is on this system.
std::unique_ptr<char16_t[]> readText(HANDLE file) {
    DWORD sizeHigh = 0;
    DWORD size = GetFileSize(file, &sizeHigh);
    if (size == INVALID_FILE_SIZE || sizeHigh != 0) {
        return nullptr;
    }
    std::unique_ptr<char16_t[]> text = newLevelText(size);
    if (text != nullptr) {
        // A short or failed read leaves zeros, which end the text early.
        DWORD read = 0;
        ReadFile(file, text.get(), size, &read, nullptr);
    }
    return text;
}

} // namespace

std::unique_ptr<char16_t[]> newLevelText(std::uint32_t size) {
    if (size > kLargestLevelFile) {
        return nullptr;
    }
    std::size_t units = (static_cast<std::size_t>(size) + 4 + 1) / sizeof(char16_t);
    return std::unique_ptr<char16_t[]>(new (std::nothrow) char16_t[units]());
}

void loadLevel(Board* board, int level) {
    // A name that is missing or did not fit would lead to another folder's level: unreadable.
    WCHAR moduleName[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(GetModuleHandleW(nullptr), moduleName, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return;
    }
    cutToDirectory(moduleName);

    // A folder so long that the name does not fit is a file that cannot be opened.
    WCHAR fileName[MAX_PATH];
    if (swprintf(fileName, MAX_PATH, TEXT("%s\\Level-%d.txt"), moduleName, level) < 0) {
        return;
    }
    HANDLE file =
        CreateFileW(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    std::unique_ptr<char16_t[]> text = readText(file);
    CloseHandle(file);
    if (text != nullptr) {
        board->parseLevel(text.get());
    }
}
