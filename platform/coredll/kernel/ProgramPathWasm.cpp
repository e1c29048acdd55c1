/*
 * Finds the program's absolute path from the name the WebAssembly runtime gives it, joining a
 * relative name to the working directory.
 */
#include "ProgramPath.h"

#include <emscripten.h>
#include <unistd.h>

#include <vector>

namespace {

// The runtime's own name for the program, which main receives as argv[0] too.
EM_JS(int, runtimeProgramName, (char* buffer, int size),
      { return stringToUTF8(thisProgram, buffer, size); });

} // namespace

namespace coredll {

std::string hostProgramPath() {
    std::vector<char> name(4096, '\0');
    int length = runtimeProgramName(name.data(), static_cast<int>(name.size()));
    // A cut name can fill the buffer, so length 4095 of 4096 counts as unknown.
    if (length <= 0 || static_cast<std::size_t>(length) + 1 >= name.size()) {
        return {};
    }
    std::string path = name.data();
    if (path.empty() || path[0] == '/') {
        return path;
    }
    std::vector<char> folder(4096, '\0');
    if (getcwd(folder.data(), folder.size()) == nullptr) {
        return {};
    }
    std::string absolute = folder.data();
    if (absolute.empty() || absolute.back() != '/') {
        absolute += '/';
    }
    // In folder /work, "./app.js" becomes /work/app.js.
    return absolute + (path.rfind("./", 0) == 0 ? path.substr(2) : path);
}

} // namespace coredll
