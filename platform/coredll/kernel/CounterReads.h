// What the program read from the performance counter since the emulator last asked. When the
// program yields, the windowed backend learns from this when it last ran its frame.
#pragma once

#include <cstdint>

namespace coredll {

struct CounterReads {
    int count = 0;
    // The counter values of the first, the last but one and the last read.
    std::int64_t first = 0;
    std::int64_t beforeLast = 0;
    std::int64_t last = 0;
};

CounterReads takeCounterReads();

} // namespace coredll
