/*
 * Records a package request by cleaning the path into one line and appending that line to a log
 * under the device root. The outcome goes to the trace whether or not the append worked, and
 * becomes the exit status.
 */
#include "PackageRequest.h"

#include "coredll/kernel/FileSystem.h"
#include "machine/Trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace wceload {
namespace {

// One request per line, whatever the path holds.
std::string logLine(const std::string& package) {
    std::string line = package;
    for (char& c : line) {
        // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and be
        // replaced too. A path "a\nb" is logged as "a?b".
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    return line + '\n';
}

// A single append, so that installers running side by side never interleave their lines.
bool appendLine(const std::string& path, const std::string& line) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    // close comes first so that the descriptor is released even after a failed or short write.
    return close(fd) == 0 && written;
}

} // namespace

int recordPackageRequest(const std::string& package) {
    std::string log = *coredll::hostPathFor(TEXT("\\windows\\wceload.log"));
    bool recorded = appendLine(log, logLine(package));
    machine::TraceRecord("wceload").text("package", package).boolean("recorded", recorded);
    if (!recorded) {
        std::fprintf(stderr, "wceload: cannot record the request in %s: %s\n", log.c_str(),
                     std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace wceload
