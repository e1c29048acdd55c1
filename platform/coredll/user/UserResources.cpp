// Strings and icons from the module's resources, and the stock brush of window classes.
#include "coredll/resources/ModuleResources.h"
#include "coredll/resources/ResourceReader.h"

#include "machine/Handles.h"

#include <algorithm>
#include <map>
#include <optional>

namespace coredll {
namespace {

constexpr unsigned kStringsPerBlock = 16;

// The handle each icon resource got when it was first loaded.
std::map<HRSRC, std::uintptr_t>& loadedIcons() {
    static std::map<HRSRC, std::uintptr_t> icons;
    return icons;
}

// Walks one block of the string table, where each entry is a length word followed by that many
// UTF-16 units with no terminator. Entries before the wanted one have to be stepped over one by
// one. An entry of length 0 yields an empty string, not a failure.
std::optional<std::u16string> stringFromTable(const void* data, std::size_t size, unsigned index) {
    ResourceReader reader(data, size);
    for (unsigned entry = 0; entry < kStringsPerBlock; ++entry) {
        WORD length;
        // The length counts units of two bytes. Once it is known to fit, the reads below cannot
        // run out, so their results are not checked.
        if (!reader.word(&length) || length > reader.remaining() / 2) {
            return std::nullopt;
        }
        if (entry == index) {
            std::u16string text;
            for (WORD unit = 0; unit < length; ++unit) {
                WORD value = 0;
                reader.word(&value);
                text.push_back(static_cast<char16_t>(value));
            }
            return text;
        }
        reader.skip(std::size_t{length} * 2);
    }
    return std::nullopt;
}

} // namespace
} // namespace coredll

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax) {
    if (buffer == nullptr || bufferMax <= 0) {
        return 0;
    }
    // Every failure from here on leaves the caller an empty string.
    buffer[0] = 0;
    const void* data;
    std::size_t size;
    // Id 100 lies in block 100 / 16 + 1 = 7 at entry 4. A block number above 0xFFFF cannot be an
    // integer resource name.
    if (id / coredll::kStringsPerBlock + 1 > 0xFFFF ||
        !coredll::loadResourceData(instance, MAKEINTRESOURCE(id / coredll::kStringsPerBlock + 1),
                                   RT_STRING, &data, &size)) {
        return 0;
    }
    std::optional<std::u16string> text =
        coredll::stringFromTable(data, size, id % coredll::kStringsPerBlock);
    if (!text) {
        return 0;
    }
    // One place is kept for the terminator: a buffer of 10 takes at most 9 units, and longer text
    // is cut. The returned count leaves the terminator out.
    std::size_t copied = std::min(text->size(), static_cast<std::size_t>(bufferMax - 1));
    std::copy_n(text->data(), copied, buffer);
    buffer[copied] = 0;
    return static_cast<int>(copied);
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    HRSRC found = name != nullptr ? FindResourceW(instance, name, RT_GROUP_ICON) : nullptr;
    if (found == nullptr) {
        return nullptr;
    }
    // Loading an icon twice gives the same handle, as on the device.
    std::map<HRSRC, std::uintptr_t>& icons = coredll::loadedIcons();
    auto at = icons.find(found);
    // A failed handle is not stored, so a later call for the same icon tries again.
    if (at == icons.end()) {
        const std::uintptr_t handle = machine::newHandle(machine::HandleKind::Icon);
        if (handle == 0) {
            return nullptr;
        }
        at = icons.emplace(found, handle).first;
    }
    return reinterpret_cast<HICON>(at->second);
}

// Nothing draws with the brush, the window class only keeps it.
HGDIOBJ GetStockObject(int object) {
    return object == WHITE_BRUSH ? reinterpret_cast<HGDIOBJ>(machine::kWhiteBrush) : nullptr;
}
