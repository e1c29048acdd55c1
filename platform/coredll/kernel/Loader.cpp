/*
 * Loads host libraries with dlopen and hands them out as module handles, one per distinct library.
 * LoadLibraryW turns its device path into a host path and goes through loadHostLibrary;
 * GetProcAddress and FreeLibrary find the library again in the shared map. Each successful load
 * holds one dlopen reference, which one FreeLibrary gives back. A failed load leaves its reason in
 * loaderError, and a later success does not clear it.
 */
#include "Loader.h"

#include "FileSystem.h"
#include "machine/Handles.h"
#include "machine/Utf.h"

#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <map>

namespace coredll {
namespace {

struct LoadedLibrary {
    void* library;
    int references;
};

// Module handles come from the handle space, so a stale or forged one is simply not found.
std::map<std::uintptr_t, LoadedLibrary>& modules() {
    static std::map<std::uintptr_t, LoadedLibrary> loaded;
    return loaded;
}

std::string loaderError;

LoadedLibrary* find(HMODULE module) {
    auto found = modules().find(reinterpret_cast<std::uintptr_t>(module));
    return found == modules().end() ? nullptr : &found->second;
}

// dlsym also searches a library's dependencies; a module exports only what it defines.
bool isDefinedBy(void* library, void* symbol) {
    Dl_info info;
    link_map* map = nullptr;
    // Compares the file that holds the symbol's address with the file of the library asked. If a
    // module links to libc and is asked for "malloc", dlsym finds it but the names differ, so the
    // lookup fails.
    return dladdr(symbol, &info) != 0 && dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 &&
           map != nullptr && info.dli_fname != nullptr && map->l_name != nullptr &&
           std::strcmp(info.dli_fname, map->l_name) == 0;
}

} // namespace

HMODULE loadHostLibrary(const std::string& hostPath) {
    void* library = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        loaderError = why != nullptr ? why : "cannot load " + hostPath;
        return nullptr;
    }
    for (auto& [handle, loaded] : modules()) {
        if (loaded.library == library) {
            // dlopen has already counted this load itself, so the extra reference is kept for the
            // matching FreeLibrary.
            ++loaded.references;
            return reinterpret_cast<HMODULE>(handle);
        }
    }
    const std::uintptr_t handle = machine::newHandle(machine::HandleKind::Module);
    if (handle == 0) {
        dlclose(library);
        loaderError = "no module handle left for " + hostPath;
        return nullptr;
    }
    modules()[handle] = LoadedLibrary{library, 1};
    return reinterpret_cast<HMODULE>(handle);
}

const std::string& lastLoaderError() {
    return loaderError;
}

} // namespace coredll

HMODULE LoadLibraryW(LPCWSTR fileName) {
    std::optional<std::string> path = coredll::hostPathFor(fileName);
    if (!path) {
        coredll::loaderError = "not an absolute device path";
        return nullptr;
    }
    return coredll::loadHostLibrary(*path);
}

FARPROC GetProcAddress(HMODULE module, LPCWSTR procName) {
    coredll::LoadedLibrary* loaded = coredll::find(module);
    // An ordinal is a small number in place of a pointer, so it must be refused before the name is
    // read.
    if (loaded == nullptr || procName == nullptr || IS_INTRESOURCE(procName)) {
        return nullptr;
    }
    void* symbol = dlsym(loaded->library, machine::utf8FromUtf16(procName).c_str());
    if (symbol == nullptr || !coredll::isDefinedBy(loaded->library, symbol)) {
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
    coredll::LoadedLibrary* loaded = coredll::find(module);
    if (loaded == nullptr) {
        return FALSE;
    }
    dlclose(loaded->library);
    // After two loads the first free leaves 1 and the handle still works; the second erases it.
    if (--loaded->references == 0) {
        coredll::modules().erase(reinterpret_cast<std::uintptr_t>(module));
    }
    return TRUE;
}
