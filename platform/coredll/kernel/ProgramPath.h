// Where the running program lives on the host, as an absolute path; empty when that is unknown (or
// too long to read whole).
// Linux tells it through /proc; a WebAssembly runtime, which has no /proc, by the name it started
// the program under (the script's path under Node, the name the page gives it in a browser).
#pragma once

#include <string>

namespace coredll {

std::string hostProgramPath();

// The folder that holds it, without the trailing slash; empty when the path is unknown.
inline std::string hostProgramFolder() {
    std::string program = hostProgramPath();
    std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

} // namespace coredll
