// What a process started by CreateProcessW learns about the handheld it runs on.
#pragma once

namespace coredll {

// Environment variable that carries the device root into every started process, so that a
// program started on the emulated device sees the same file system as its parent.
inline constexpr const char* deviceRootVariable = "VANTREL_DEVICE_ROOT";

} // namespace coredll
