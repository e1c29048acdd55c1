// Opens the window library when a display is named; a run without one loads nothing of the window
// system.
#include "WindowModule.h"

#include "ProgramModule.h"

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

WindowModule load() {
    WindowModule module;
    void* library = openBesideProgram(kWindowModuleFile, module.loadError);
    if (library == nullptr) {
        return module;
    }
    auto backend = moduleEntry<const Backend* (*)()>(library, kWindowBackendEntry);
    module.error = moduleEntry<const char* (*)()>(library, kWindowErrorEntry);
    module.backend = backend != nullptr && module.error != nullptr ? backend() : nullptr;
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
