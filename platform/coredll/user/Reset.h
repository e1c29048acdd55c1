// Back to a device as it starts: for tests, and a second run in one process.
#pragma once

namespace coredll {

// Forgets every window, class, message, registry value and the idle hook, closes the popup menu
// and returns to rotation 0.
void resetWindowSystem();

} // namespace coredll
