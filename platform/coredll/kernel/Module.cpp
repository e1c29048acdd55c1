#include "FileSystem.h"

#include <algorithm>

namespace {

// The executable's instance handle; below the handles the library loader gives out (0x10000 on),
// so a loaded library is never taken for the program.
HMODULE const programModule = reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x8000));

} // namespace

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
    return moduleName == nullptr ? programModule : nullptr;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
    if ((module != nullptr && module != programModule) || fileName == nullptr || size == 0) {
        return 0;
    }
    const std::u16string& name = coredll::moduleFileName();
    DWORD copied = static_cast<DWORD>(std::min<std::size_t>(name.size(), size - 1));
    std::copy_n(name.begin(), copied, fileName);
    fileName[copied] = 0;
    return copied < name.size() ? size : copied;
}
