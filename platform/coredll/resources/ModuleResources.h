// The program's resources: the compiled resource script (.res) that the build embeds in the
// executable. The embedding object (resources/, library vantrel_resources) hands its bytes to
// registerProgramResources from a static initialiser, so FindResourceW works from the first line
// of WinMain. The bytes must stay valid for the life of the process (they are the executable's).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace coredll {

// A type or name: an ordinal, or a string (kept case-folded; names match case-insensitively).
struct ResourceId {
    bool isOrdinal = true;
    WORD ordinal = 0;
    std::u16string name;
};

struct ResourceEntry {
    ResourceId type;
    ResourceId name;
    WORD language = 0;
    const std::uint8_t* data = nullptr;
    DWORD size = 0;
};

// The records of a .res image, in file order, without the empty leading record. Parsing stops at
// the first record that is malformed or does not fit, keeping the ones before it.
std::vector<ResourceEntry> parseResourceFile(const std::uint8_t* data, std::size_t size);

// Resource data that comes back as a bare pointer (a dialog template): a pointer into a resource,
// or the handle LoadResource gave for it. The bytes from there to the end of that resource, with
// *size their count; null (and 0) when it is neither.
const std::uint8_t* resourceBytesAt(const void* pointerOrHandle, std::size_t* size);

// Replaces the program's resources by those in the .res image (null or empty: none).
void registerProgramResources(const void* data, std::size_t size);

// The bytes of a resource of the module; false when it is missing.
inline bool loadResourceData(HINSTANCE module, LPCWSTR name, LPCWSTR type, const void** data,
                             std::size_t* size) {
    HRSRC found = FindResourceW(module, name, type);
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    *data = loaded != nullptr ? LockResource(loaded) : nullptr;
    *size = *data != nullptr ? SizeofResource(module, found) : 0;
    return *data != nullptr;
}

} // namespace coredll
