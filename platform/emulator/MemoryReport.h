// The emulator process's resident memory, for soak runs that watch a long session for growth.
#pragma once

#include "Options.h"

namespace emulator {

// Appends the line "FRAME RESIDENT_BYTES" to the report's file; a failure is an output failure.
void writeMemoryReport(const MemoryReport& report);

} // namespace emulator
