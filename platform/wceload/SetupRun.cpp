/*
 * Drives a setup library through one installation or removal and turns the outcome into an exit
 * status. The file is checked before it is loaded, and the loaded module then passes through
 * attach, the Init and Exit pair for the chosen direction, and detach before it is freed. Each
 * stage reports a plain bool upwards, so a refusal or cancellation still reaches the detach call
 * and the release of the module.
 */
#include "SetupRun.h"

#include "LibraryFile.h"

#include "coredll/kernel/Loader.h"
#include "machine/Trace.h"

#include <ce_setup.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace wceload {
namespace {

using DllEntryProc = BOOL (*)(HANDLE, DWORD, LPVOID);

// Where the setup library is told the program lives; no setup library is expected to care.
const WCHAR* const installDirectory = TEXT("\\Program Files");

// Through void(*)(), the generic function pointer type, back to the export's real type.
template <typename Proc> Proc lookUp(HMODULE module, LPCWSTR name) {
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// A library without an entry point agrees to everything.
bool callEntryPoint(DllEntryProc entry, HMODULE module, DWORD reason) {
    // A null entry comes from a failed lookup of DllMain. Nothing is called or traced then, and
    // the attach counts as accepted.
    if (entry == nullptr) {
        return true;
    }
    BOOL result = entry(reinterpret_cast<HANDLE>(module), reason, nullptr);
    machine::TraceRecord("DllMain").words("args", &reason, 1).integer("result", result);
    return result != FALSE;
}

bool install(HMODULE module) {
    auto init = lookUp<InstallInitProc>(module, TEXT("Install_Init"));
    auto exit = lookUp<InstallExitProc>(module, TEXT("Install_Exit"));
    // Both exports are looked up before either is called, so a library that lacks Install_Exit is
    // turned down before its Install_Init can change anything.
    if (init == nullptr || exit == nullptr) {
        std::fprintf(stderr, "wceload: the setup library lacks Install_Init or Install_Exit\n");
        return false;
    }
    // No parent window; TRUE marks this as the first call, and FALSE says the program was not
    // installed before.
    codeINSTALL_INIT initResult = init(nullptr, TRUE, FALSE, installDirectory);
    machine::TraceRecord("Install_Init").integer("result", initResult);
    if (initResult != codeINSTALL_INIT_CONTINUE) {
        std::fprintf(stderr, "wceload: the setup library cancelled the installation\n");
        return false;
    }
    // The five zeros are the counts of directories, files, registry keys, registry values and
    // shortcuts that failed to install; this code installs none of these itself, so it has no
    // failures to report.
    codeINSTALL_EXIT exitResult = exit(nullptr, installDirectory, 0, 0, 0, 0, 0);
    machine::TraceRecord("Install_Exit").integer("result", exitResult);
    return exitResult == codeINSTALL_EXIT_DONE;
}

bool uninstall(HMODULE module) {
    auto init = lookUp<UninstallInitProc>(module, TEXT("Uninstall_Init"));
    auto exit = lookUp<UninstallExitProc>(module, TEXT("Uninstall_Exit"));
    // As in install, a missing half of the pair stops the removal before the library has done any
    // of it.
    if (init == nullptr || exit == nullptr) {
        std::fprintf(stderr, "wceload: the setup library lacks Uninstall_Init or Uninstall_Exit\n");
        return false;
    }
    codeUNINSTALL_INIT initResult = init(nullptr, installDirectory);
    machine::TraceRecord("Uninstall_Init").integer("result", initResult);
    if (initResult != codeUNINSTALL_INIT_CONTINUE) {
        std::fprintf(stderr, "wceload: the setup library cancelled the removal\n");
        return false;
    }
    codeUNINSTALL_EXIT exitResult = exit(nullptr);
    machine::TraceRecord("Uninstall_Exit").integer("result", exitResult);
    return exitResult == codeUNINSTALL_EXIT_DONE;
}

// As the device's loader does, a library that refuses to attach is detached and not used.
bool runWith(HMODULE module, bool uninstalling) {
    auto entry = lookUp<DllEntryProc>(module, TEXT("DllMain"));
    bool attached = callEntryPoint(entry, module, DLL_PROCESS_ATTACH);
    if (!attached) {
        std::fprintf(stderr, "wceload: the setup library refused to attach\n");
    }
    // The && keeps both paths from running after a refused attach, and done is then false.
    bool done = attached && (uninstalling ? uninstall(module) : install(module));
    // Runs on every path, including after a refusal; its answer is ignored because the outcome is
    // already settled.
    callEntryPoint(entry, module, DLL_PROCESS_DETACH);
    return done;
}

} // namespace

int runSetupLibrary(const Options& options) {
    std::string path = libraryPathFor(options.library);
    std::string problem = sharedObjectProblem(path);
    if (!problem.empty()) {
        std::fprintf(stderr, "wceload: %s: %s\n", options.library.c_str(), problem.c_str());
        return 1;
    }
    HMODULE module = coredll::loadHostLibrary(path);
    if (module == nullptr) {
        std::fprintf(stderr, "wceload: %s\n", coredll::lastLoaderError().c_str());
        return 1;
    }
    bool done = runWith(module, options.uninstall);
    // Must follow runWith, whose detach call still runs code inside the module.
    FreeLibrary(module);
    return done ? 0 : 1;
}

} // namespace wceload
