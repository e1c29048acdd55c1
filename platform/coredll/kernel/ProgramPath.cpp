#include "ProgramPath.h"

#include <unistd.h>

namespace coredll {

std::string hostProgramPath() {
    std::string path(4096, '\0');
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return {}; // unreadable, or too long to read whole
    }
    path.resize(static_cast<std::size_t>(length));
    return path;
}

} // namespace coredll
