// Opens the window library when a display is named; a run without one loads nothing of the window
// system.
#include "WindowModule.h"

#include "coredll/kernel/ProgramPath.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace emulator {
namespace {

struct WindowModule {
    const Backend* backend = nullptr;
    const char* (*error)() = nullptr;
    std::string loadError; // why the library could not be opened; empty once it is
};

bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

template <typename Entry> Entry entry(void* library, const char* name) {
    return reinterpret_cast<Entry>(dlsym(library, name));
}

// Beside the program, by its full path: neither the environment's library path nor a sanitizer's
// interposed dlopen (which would search from its own library) decides where it comes from. Bound
// at once, so that a library that does not fit this program is refused here, not at the first
// call that misses.
WindowModule load() {
    WindowModule module;
    std::string folder = coredll::hostProgramFolder();
    if (folder.empty()) {
        module.loadError = "the program's folder is unknown, and with it the window library";
        return module;
    }
    std::string file = folder + "/" + kWindowModuleFile;
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library != nullptr) {
        auto backend = entry<const Backend* (*)()>(library, kWindowBackendEntry);
        module.error = entry<const char* (*)()>(library, kWindowErrorEntry);
        module.backend = backend != nullptr && module.error != nullptr ? backend() : nullptr;
    }
    if (module.backend == nullptr) {
        const char* reason = dlerror();
        module.loadError = reason != nullptr ? reason : "no window backend in the library";
    }
    return module;
}

const WindowModule& module() {
    static const WindowModule loaded = load();
    return loaded;
}

} // namespace

bool displayNamed() {
    return named("DISPLAY") || named("WAYLAND_DISPLAY");
}

const Backend* windowedBackend() {
    return displayNamed() ? module().backend : nullptr;
}

std::string displayError() {
    return module().backend != nullptr ? module().error() : module().loadError;
}

} // namespace emulator
