/*
 * Reads the process's resident size from Linux's /proc and appends it with the frame number to the
 * report file, passing any failed write to reportOutputFailure.
 */
#include "MemoryReport.h"

#include "OutputFailures.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace emulator {
namespace {

// Resident bytes of this process now; 0 when the system does not say.
long long residentBytes() {
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    long long totalPages = 0;
    long long residentPages = 0;
    int fields = std::fscanf(statm, "%lld %lld", &totalPages, &residentPages);
    std::fclose(statm);
    long pageSize = sysconf(_SC_PAGESIZE);
    // The second field counts pages, not bytes: 2500 pages of 4096 bytes are 10240000.
    return fields == 2 && pageSize > 0 ? residentPages * pageSize : 0;
}

} // namespace

void writeMemoryReport(const MemoryReport& report) {
    FILE* file = std::fopen(report.path.c_str(), "a");
    bool written =
        file != nullptr && std::fprintf(file, "%lld %lld\n", static_cast<long long>(report.frame),
                                        residentBytes()) > 0;
    // Saved at once, because the fclose below may change errno.
    int error = errno;
    // The line may still be buffered, so a full disk can show up only when the close flushes it.
    // An earlier failure keeps its own error.
    if (file != nullptr && std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        reportOutputFailure("--memory-report " + std::to_string(report.frame) + ": cannot write '" +
                            report.path + "': " + std::strerror(error));
    }
}

} // namespace emulator
