/*
 * Appends one line to a report file with the frame number and the process's resident memory, read
 * from Linux's /proc at the moment of the call.
 */
#include "MemoryReport.h"

#include "OutputFailures.h"
#include "machine/WholeFile.h"

#include <unistd.h>

#include <cstdio>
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
    // The second field of statm is the resident size in pages, not bytes: 2500 pages of 4096 bytes
    // make 10240000.
    int fields = std::fscanf(statm, "%lld %lld", &totalPages, &residentPages);
    std::fclose(statm);
    long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 on failure, which would otherwise give a negative size.
    return fields == 2 && pageSize > 0 ? residentPages * pageSize : 0;
}

} // namespace

void writeMemoryReport(const MemoryReport& report) {
    const std::string line =
        std::to_string(report.frame) + ' ' + std::to_string(residentBytes()) + '\n';
    std::string error;
    // Appending lets several reports share one file, a line each.
    if (!machine::writeWholeFile(report.path, line, error, machine::WriteMode::Append)) {
        reportOutputFailure("--memory-report " + std::to_string(report.frame) + ": cannot write '" +
                            report.path + "': " + error);
    }
}

} // namespace emulator
