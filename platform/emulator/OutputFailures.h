// Outputs of a run (trace, screenshots, memory reports) that could not be written whole. Each is
// said on stderr as it happens; the run then ends with a failure exit code whatever the program
// returned, so a lost file is never reported as success.
#pragma once

#include <string>

namespace emulator {

// The failure exit code of such a run.
constexpr int kOutputFailed = 1;

// Says "emulator: <message>" on stderr and remembers that an output was lost.
void reportOutputFailure(const std::string& message);
bool anyOutputFailed();

} // namespace emulator
