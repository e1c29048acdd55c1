/*
 * Prints each lost output and sets one process-wide flag that nothing here clears, so failures
 * accumulate.
 */
#include "OutputFailures.h"

#include <cstdio>

namespace emulator {
namespace {

bool failed = false;

} // namespace

void reportOutputFailure(const std::string& message) {
    std::fprintf(stderr, "emulator: %s\n", message.c_str());
    failed = true;
}

bool anyOutputFailed() {
    return failed;
}

} // namespace emulator
