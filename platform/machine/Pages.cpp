/*
 * Asks the kernel, where its headers offer MADV_POPULATE_WRITE, to map a block of rows for writing
 * in one madvise call; elsewhere backRows does nothing.
 */
#include "Pages.h"

#include <cstdint>

#if __has_include(<sys/mman.h>) && __has_include(<unistd.h>)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace machine {

void backRows(void* first, std::size_t rowBytes, std::size_t pitchBytes, std::size_t rows) {
#ifdef MADV_POPULATE_WRITE
    const long pageSize = sysconf(_SC_PAGESIZE);
    // The order matters: pitchBytes < rowBytes is ruled out before the subtraction, which would
    // wrap around, and zero rows before rows - 1 below.
    if (rows == 0 || rowBytes == 0 || pageSize <= 0 || pitchBytes < rowBytes ||
        pitchBytes - rowBytes >= static_cast<std::size_t>(pageSize)) {
        return;
    }
    const auto page = static_cast<std::uintptr_t>(pageSize);
    // madvise wants a page-aligned start: with 4096-byte pages, 0x5010 becomes 0x5000.
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(first) & ~(page - 1);
    const std::uintptr_t end =
        reinterpret_cast<std::uintptr_t>(first) + (rows - 1) * pitchBytes + rowBytes;
    // A failure (an older kernel) leaves the pages to be faulted in as they are written.
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)first;
    (void)rowBytes;
    (void)pitchBytes;
    (void)rows;
#endif
}

} // namespace machine
