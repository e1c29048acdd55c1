/*
 * Finds and decodes an icon from the running program's own resources in two lookups: the group
 * resource lists its images, and the id picked from it leads to the bitmap.
 */
#include "IconImage.h"

#include <windows.h>

namespace emulator {

bool loadProgramIcon(std::uint16_t iconId, IconImage& image) {
    HMODULE program = GetModuleHandleW(nullptr);
    // A resource that is not found comes back as null with size 0, and both calls below receive
    // that pair unchecked.
    auto resourceBytes = [program](LPCWSTR name, LPCWSTR type, std::size_t& size) {
        HRSRC found = FindResourceW(program, name, type);
        HGLOBAL loaded = found != nullptr ? LoadResource(program, found) : nullptr;
        size = found != nullptr ? SizeofResource(program, found) : 0;
        return loaded != nullptr ? static_cast<const std::uint8_t*>(LockResource(loaded)) : nullptr;
    };
    std::size_t groupSize = 0;
    const std::uint8_t* group = resourceBytes(MAKEINTRESOURCE(iconId), RT_GROUP_ICON, groupSize);
    std::uint16_t imageId = largestIconInGroup(group, groupSize);
    if (imageId == 0) {
        return false;
    }
    std::size_t bitmapSize = 0;
    const std::uint8_t* bitmap = resourceBytes(MAKEINTRESOURCE(imageId), RT_ICON, bitmapSize);
    return decodeIconBitmap(bitmap, bitmapSize, image);
}

} // namespace emulator
