// An in-memory registry, seeded by the emulator with the device profile. Keys exist once a value
// has been seeded below them; opened keys are handles from the handle space, never host pointers.
#include "Registry.h"

#include "machine/CaseFold.h"
#include "machine/Faults.h"
#include "machine/Handles.h"

#include <cstring>
#include <map>

namespace coredll {
namespace {

struct Value {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// A key's full path from its root, folded to lower case; values by folded name.
struct KeyPath {
    std::uintptr_t root;
    std::u16string path;
    // Orders by root first, then by path, so the keys of one root stay together; the search in
    // keyExists depends on this.
    bool operator<(const KeyPath& other) const {
        return root != other.root ? root < other.root : path < other.path;
    }
};

// An open handle holds a copy of the path, not a pointer into keys, so changes to the values leave
// it valid and each query looks the key up afresh.
struct Registry {
    std::map<KeyPath, std::map<std::u16string, Value>> keys;
    std::map<std::uintptr_t, KeyPath> open;
};

Registry& registry() {
    static Registry theRegistry;
    return theRegistry;
}

bool isRoot(HKEY key) {
    return key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE ||
           key == HKEY_USERS;
}

// The key behind a handle: a root, or a key opened before.
bool resolve(HKEY key, KeyPath* path) {
    std::uintptr_t value = reinterpret_cast<std::uintptr_t>(key);
    // Roots need no entry in open, so they resolve without having been opened.
    if (isRoot(key)) {
        *path = KeyPath{value, u""};
        return true;
    }
    auto found = registry().open.find(value);
    if (found == registry().open.end()) {
        return false;
    }
    *path = found->second;
    return true;
}

// Expects subKey already folded, as the parent's path is. "software" and "apps" give
// "software\apps"; an empty subKey gives the parent itself, which then gets a second handle.
KeyPath below(const KeyPath& parent, const std::u16string& subKey) {
    if (subKey.empty()) {
        return parent;
    }
    return KeyPath{parent.root, parent.path.empty() ? subKey : parent.path + u'\\' + subKey};
}

bool keyExists(const KeyPath& path) {
    auto& keys = registry().keys;
    // A root exists even when nothing has been seeded below it.
    if (path.path.empty() || keys.count(path) != 0) {
        return true;
    }
    // A key below it makes it exist too; those sort together right after "path\".
    KeyPath prefix{path.root, path.path + u'\\'};
    // With only "a\b\c" seeded, a search for "a\b" looks from "a\b\" and lands on "a\b\c", so the
    // key exists. The trailing backslash keeps a sibling such as "a\bc" from counting.
    auto at = keys.lower_bound(prefix);
    return at != keys.end() && at->first.root == path.root &&
           at->first.path.compare(0, prefix.path.size(), prefix.path) == 0;
}

} // namespace

void setRegistryValue(HKEY root, const std::u16string& key, const std::u16string& name, DWORD type,
                      const std::vector<BYTE>& data) {
    KeyPath path{reinterpret_cast<std::uintptr_t>(root), machine::foldCase(key)};
    // Creates the key if needed and replaces an earlier value whose name differs only in case.
    registry().keys[path][machine::foldCase(name)] = Value{type, data};
}

void deleteRegistryValue(HKEY root, const std::u16string& key, const std::u16string& name) {
    KeyPath path{reinterpret_cast<std::uintptr_t>(root), machine::foldCase(key)};
    // Looks the key up with find because indexing would create it. Removing the last value leaves
    // an empty key, which can still be opened.
    auto found = registry().keys.find(path);
    if (found != registry().keys.end()) {
        found->second.erase(machine::foldCase(name));
    }
}

void resetRegistry() {
    // Open handles go too, so closing one from before the reset gives ERROR_INVALID_HANDLE.
    registry() = Registry{};
}

} // namespace coredll

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    if (machine::shouldFail(machine::FaultableCall::RegOpenKeyExW)) {
        return ERROR_FILE_NOT_FOUND;
    }
    coredll::KeyPath parent;
    if (!coredll::resolve(key, &parent)) {
        return ERROR_INVALID_HANDLE;
    }
    coredll::KeyPath path =
        coredll::below(parent, machine::foldCase(subKey == nullptr ? u"" : subKey));
    if (!coredll::keyExists(path)) {
        return ERROR_FILE_NOT_FOUND;
    }
    const std::uintptr_t handle = machine::newHandle(machine::HandleKind::RegistryKey);
    if (handle == 0) {
        return ERROR_OUTOFMEMORY;
    }
    // Opening the same key twice gives two handles, and closing one leaves the other usable.
    coredll::registry().open[handle] = path;
    *result = reinterpret_cast<HKEY>(handle);
    return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
    if (machine::shouldFail(machine::FaultableCall::RegQueryValueExW)) {
        return ERROR_FILE_NOT_FOUND;
    }
    coredll::KeyPath path;
    if (!coredll::resolve(key, &path)) {
        return ERROR_INVALID_HANDLE;
    }
    // Data without dataSize is refused here because the size check below reads *dataSize.
    if (reserved != nullptr || (data != nullptr && dataSize == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    auto keyFound = coredll::registry().keys.find(path);
    // A key that exists only through its subkeys has no entry of its own: it opens, but holds no
    // values.
    if (keyFound == coredll::registry().keys.end()) {
        return ERROR_FILE_NOT_FOUND;
    }
    // A null name means the same as an empty one, the key's unnamed value.
    auto valueFound =
        keyFound->second.find(machine::foldCase(valueName == nullptr ? u"" : valueName));
    if (valueFound == keyFound->second.end()) {
        return ERROR_FILE_NOT_FOUND;
    }
    const coredll::Value& value = valueFound->second;
    DWORD size = static_cast<DWORD>(value.data.size());
    if (type != nullptr) {
        *type = value.type;
    }
    // For a 12-byte value and an 8-byte buffer, nothing is copied, dataSize becomes 12 and the
    // type is already set, so the caller can retry with enough room. A null data skips this and
    // succeeds with just the size.
    if (data != nullptr && *dataSize < size) {
        *dataSize = size;
        return ERROR_MORE_DATA;
    }
    // An empty vector's data may be null, which memcpy must not be given even for zero bytes.
    if (data != nullptr && size != 0) {
        std::memcpy(data, value.data.data(), size);
    }
    if (dataSize != nullptr) {
        *dataSize = size;
    }
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    // Closing a root succeeds without effect, and the root stays usable.
    if (coredll::isRoot(key)) {
        return ERROR_SUCCESS;
    }
    return coredll::registry().open.erase(reinterpret_cast<std::uintptr_t>(key)) != 0
               ? ERROR_SUCCESS
               : ERROR_INVALID_HANDLE;
}
