// Where the running program lives on the host, as an absolute path; empty when that is unknown (or
// too long to read whole).
// Linux tells it through /proc; a WebAssembly runtime, which has no /proc, by the name it started
// the program under (the script's path under Node, the name the page gives it in a browser).
#pragma once

#include <string>

namespace coredll {

std::string hostProgramPath();

} // namespace coredll
