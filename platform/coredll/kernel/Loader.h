// The library loader's host side. The device loads libraries by device path (LoadLibraryW); the
// installer stand-in also loads a setup library straight from a host path.
#pragma once

#include <windows.h>

#include <string>

namespace coredll {

// Like LoadLibraryW, for a host path.
HMODULE loadHostLibrary(const std::string& hostPath);

// Why the last load failed, as the host's loader put it.
const std::string& lastLoaderError();

} // namespace coredll
