// Libraries of the program's own that it opens only when a run needs them (the window, the
// pictures), so that a run without them never loads what they bring. Each is found beside the
// program and binds to the program's own functions (OpenedModules.exports).
#pragma once

#include <dlfcn.h>

#include <string>

namespace emulator {

// The library named file in the program's folder, bound at once; null, with error saying why,
// when it cannot be opened.
void* openBesideProgram(const char* file, std::string& error);

// The library's function named name; null when it has none.
template <typename Entry> Entry moduleEntry(void* library, const char* name) {
    return reinterpret_cast<Entry>(dlsym(library, name));
}

} // namespace emulator
