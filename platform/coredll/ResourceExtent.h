// Some calls get resource data back from the program as a bare pointer (a dialog template that
// LoadResource handed out). The resource images of the modules are registered here, so that such
// a call knows how many bytes it may read from that pointer.
#pragma once

#include <cstddef>

namespace coredll {

void registerResourceImage(const void* data, std::size_t size);
// The bytes from pointer to the end of its image; 0 when it points into none.
std::size_t resourceBytesFrom(const void* pointer);

} // namespace coredll
