#include "ProgramModule.h"

#include "coredll/kernel/ProgramPath.h"

namespace emulator {

// By its full path: neither the environment's library path nor a sanitizer's interposed dlopen
// (which would search from its own library) decides where it comes from. Bound at once, so that a
// library that does not fit this program is refused here, not at the first call that misses.
void* openBesideProgram(const char* file, std::string& error) {
    const std::string folder = coredll::hostProgramFolder();
    if (folder.empty()) {
        error = std::string("the program's folder is unknown, and with it ") + file;
        return nullptr;
    }
    void* library = dlopen((folder + "/" + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : std::string("cannot open ") + file;
    }
    return library;
}

} // namespace emulator
