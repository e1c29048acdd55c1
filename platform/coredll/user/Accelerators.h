// Accelerator tables as the resource compiler writes them: eight bytes per entry (flags, key,
// command, padding), the last entry's flags carrying 0x80.
#pragma once

#include <windows.h>

#include <vector>

namespace coredll {

struct Accelerator {
    BYTE flags = 0;
    WORD key = 0;
    WORD command = 0;
};

// Reads up to the end mark, or as far as whole entries fit.
std::vector<Accelerator> parseAcceleratorTable(const void* data, std::size_t size);

// The command of the entry that message (with the control key as given) triggers; 0 for none.
WORD matchAccelerator(const std::vector<Accelerator>& table, const MSG& message, bool controlDown);

} // namespace coredll
