#include "MemoryReport.h"

#include <unistd.h>

#include <cstdio>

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
    return fields == 2 && pageSize > 0 ? residentPages * pageSize : 0;
}

} // namespace

void writeMemoryReport(const MemoryReport& report) {
    FILE* file = std::fopen(report.path.c_str(), "a");
    if (file != nullptr) {
        std::fprintf(file, "%lld %lld\n", static_cast<long long>(report.frame), residentBytes());
    }
    if (file == nullptr || std::fclose(file) != 0) {
        std::fprintf(stderr, "emulator: --memory-report %lld: cannot write '%s'\n",
                     static_cast<long long>(report.frame), report.path.c_str());
    }
}

} // namespace emulator
