// Memory about to be written.
#pragma once

#include <cstddef>

namespace machine {

// Has the system back at once the pages that rows rows of rowBytes bytes, pitchBytes apart from
// first on, are about to be written to, where it can: on fresh memory one call costs much less
// than the fault per page that writing would take. Nothing when the gaps between the rows hold
// whole pages, which writing them would leave alone; contents are unchanged.
void backRows(void* first, std::size_t rowBytes, std::size_t pitchBytes, std::size_t rows);

} // namespace machine
