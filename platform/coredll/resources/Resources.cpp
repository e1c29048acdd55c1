// Resources are found in the registered .res image whatever module handle the caller passes: the
// executable is the only module here that carries resources.
#include "ModuleResources.h"
#include "ResourceReader.h"
#include "machine/CaseFold.h"

#include <functional>

namespace coredll {
namespace {

// A function-local static is built on first use, so another source file's static initialiser can
// register resources before this file's own statics would have run.
std::vector<ResourceEntry>& programResources() {
    static std::vector<ResourceEntry> entries;
    return entries;
}

// An empty text counts as an ordinal: 0xFFFF gives the ordinal after it, and a lone 0x0000 gives
// ordinal 0. False means the header ended too soon.
bool readId(ResourceReader& header, ResourceId& id) {
    std::u16string text;
    if (!header.stringOrOrdinal(&text, &id.ordinal)) {
        return false;
    }
    id.isOrdinal = text.empty();
    // requested folds the caller's strings the same way, which is what lets matches compare names
    // with a plain ==.
    id.name = machine::foldCase(std::move(text));
    return true;
}

// What the caller asked for, in the form the entries use.
ResourceId requested(LPCWSTR value) {
    ResourceId id;
    if (IS_INTRESOURCE(value)) {
        id.ordinal = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(value));
        return id;
    }
    // "#123" asks for ordinal 123. Text that is not wholly a number up to 65535, such as "#",
    // "#12a" or "#70000", falls through and is looked up as a string name.
    if (value[0] == u'#') {
        unsigned number = 0;
        const WCHAR* digit = value + 1;
        // Stopping once number passes 0xFFFF keeps the multiplication from overflowing: the
        // largest value it can reach is 65535 * 10 + 9 = 655359.
        for (; *digit >= u'0' && *digit <= u'9' && number <= 0xFFFF; ++digit) {
            number = number * 10 + static_cast<unsigned>(*digit - u'0');
        }
        if (*digit == 0 && digit != value + 1 && number <= 0xFFFF) {
            id.ordinal = static_cast<WORD>(number);
            return id;
        }
    }
    id.isOrdinal = false;
    id.name = machine::foldCase(value);
    return id;
}

bool matches(const ResourceId& a, const ResourceId& b) {
    return a.isOrdinal == b.isOrdinal && (a.isOrdinal ? a.ordinal == b.ordinal : a.name == b.name);
}

// Handles are 1-based entry numbers; LoadResource hands the same number back as the HGLOBAL.
const ResourceEntry* entryFor(std::uintptr_t handle) {
    const std::vector<ResourceEntry>& entries = programResources();
    // Handle 0, the result of a failed find, and numbers past the end give null. The pointer leads
    // into the vector, so it lasts only until the resources are replaced.
    return handle >= 1 && handle <= entries.size() ? &entries[handle - 1] : nullptr;
}

} // namespace

std::vector<ResourceEntry> parseResourceFile(const std::uint8_t* data, std::size_t size) {
    std::vector<ResourceEntry> entries;
    ResourceReader file(data, size);
    DWORD dataSize = 0;
    DWORD headerSize = 0;
    while (file.remaining() >= 8) {
        const std::size_t start = file.offset();
        file.dword(&dataSize);
        file.dword(&headerSize);
        // The order of these tests matters: headerSize is known to fit before it is subtracted, so
        // the unsigned differences cannot wrap. The lower limit of 8 does the same for headerSize
        // - 8 below.
        if (headerSize < 8 || headerSize > size - start || dataSize > size - start - headerSize) {
            break;
        }
        // Records start on DWORD boundaries, so aligning within the header is aligning in the file.
        ResourceReader header(data + start + 8, headerSize - 8);
        ResourceEntry entry;
        DWORD dataVersion = 0;
        WORD memoryFlags = 0;
        if (!readId(header, entry.type) || !readId(header, entry.name) || !header.align(4) ||
            !header.dword(&dataVersion) || !header.word(&memoryFlags) ||
            !header.word(&entry.language)) {
            break;
        }
        // The entry points into the caller's image and copies nothing, so it is good only as long
        // as those bytes are.
        entry.data = data + start + headerSize;
        entry.size = dataSize;
        // The leading record of every .res is empty (type 0, name 0) and marks the format.
        const bool emptyLeader = entry.type.isOrdinal && entry.type.ordinal == 0 && dataSize == 0;
        if (!emptyLeader) {
            entries.push_back(std::move(entry));
        }
        // The two sizes, 8 bytes, are already consumed. With headerSize 32 and dataSize 5 this
        // skips 29 to reach 37, then aligns to 40. A last record without padding fails the align,
        // but has been kept by then.
        if (!file.skip(headerSize - 8 + dataSize) || !file.align(4)) {
            break;
        }
    }
    return entries;
}

const std::uint8_t* resourceBytesAt(const void* pointerOrHandle, std::size_t* size) {
    *size = 0;
    // A value from 1 to the entry count is taken as a handle; anything else goes on to the address
    // search.
    if (const ResourceEntry* entry = entryFor(reinterpret_cast<std::uintptr_t>(pointerOrHandle))) {
        *size = entry->size;
        return entry->data;
    }
    const std::uint8_t* at = static_cast<const std::uint8_t*>(pointerOrHandle);
    // std::less orders pointers into unrelated objects too.
    std::less<const std::uint8_t*> before;
    for (const ResourceEntry& entry : programResources()) {
        // The end is excluded, so an empty entry contains no pointer. A pointer 20 bytes into a
        // 100-byte resource gives a size of 80.
        if (!before(at, entry.data) && before(at, entry.data + entry.size)) {
            *size = static_cast<std::size_t>(entry.data + entry.size - at);
            return at;
        }
    }
    return nullptr;
}

void registerProgramResources(const void* data, std::size_t size) {
    // Handles are only positions in this list, so after a replacement an old handle means
    // whichever entry now has that number, or none.
    programResources() = parseResourceFile(static_cast<const std::uint8_t*>(data), size);
}

} // namespace coredll

using namespace coredll;

HRSRC FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type) {
    if (name == nullptr || type == nullptr) {
        return nullptr;
    }
    const ResourceId wantedName = requested(name);
    const ResourceId wantedType = requested(type);
    const std::vector<ResourceEntry>& entries = programResources();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The first match in file order wins. Language is not compared, so a later record with the
        // same type and name is not reached.
        if (matches(entries[i].type, wantedType) && matches(entries[i].name, wantedName)) {
            return reinterpret_cast<HRSRC>(i + 1);
        }
    }
    return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    const std::uintptr_t handle = reinterpret_cast<std::uintptr_t>(resource);
    return entryFor(handle) != nullptr ? reinterpret_cast<HGLOBAL>(handle) : nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
    const ResourceEntry* entry = entryFor(reinterpret_cast<std::uintptr_t>(resource));
    return entry != nullptr ? entry->size : 0;
}

// The pointer leads into the registered image itself, not a copy, which is how resourceBytesAt can
// trace it back to its entry.
LPVOID LockResource(HGLOBAL resource) {
    const ResourceEntry* entry = entryFor(reinterpret_cast<std::uintptr_t>(resource));
    return entry != nullptr ? const_cast<std::uint8_t*>(entry->data) : nullptr;
}
