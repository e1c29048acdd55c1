#include "FileSystem.h"
#include "machine/Handles.h"

#include <algorithm>

namespace {

// The executable's instance handle; the library loader never gives it out, so a loaded library is
// never taken for the program.
HMODULE const programModule = reinterpret_cast<HMODULE>(machine::kProgramModule);

} // namespace

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
    return moduleName == nullptr ? programModule : nullptr;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
    if ((module != nullptr && module != programModule) || fileName == nullptr || size == 0) {
        return 0;
    }
    const std::u16string& name = coredll::moduleFileName();
    if (name.empty()) {
        return 0;
    }
    // A name that does not fit fills the whole buffer, without a terminator.
    if (name.size() >= size) {
        std::copy_n(name.begin(), size, fileName);
        return size;
    }
    std::copy(name.begin(), name.end(), fileName);
    fileName[name.size()] = 0;
    return static_cast<DWORD>(name.size());
}
