// Strings and icons from the module's resources, and the stock brush of window classes.
#include "coredll/resources/ModuleResources.h"
#include "coredll/resources/ResourceReader.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace coredll {
namespace {

constexpr unsigned kStringsPerBlock = 16;

std::vector<HRSRC>& loadedIcons() {
    static std::vector<HRSRC> icons;
    return icons;
}

// Not a pointer: nothing draws with it, the window class only keeps it.
constexpr std::uintptr_t kWhiteBrush = 0x00500000;

std::optional<std::u16string> stringFromTable(const void* data, std::size_t size, unsigned index) {
    ResourceReader reader(data, size);
    for (unsigned entry = 0; entry < kStringsPerBlock; ++entry) {
        WORD length;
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
    buffer[0] = 0;
    const void* data;
    std::size_t size;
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
    std::vector<HRSRC>& icons = coredll::loadedIcons();
    auto at = std::find(icons.begin(), icons.end(), found);
    if (at == icons.end()) {
        at = icons.insert(icons.end(), found);
    }
    // Loading an icon twice gives the same handle, as on the device.
    return reinterpret_cast<HICON>(0x00600000 +
                                   4 * static_cast<std::uintptr_t>(at - icons.begin()));
}

HGDIOBJ GetStockObject(int object) {
    return object == WHITE_BRUSH ? reinterpret_cast<HGDIOBJ>(coredll::kWhiteBrush) : nullptr;
}
