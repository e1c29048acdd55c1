// Whether a file can be handed to the host's loader. The loader maps a library's segments straight
// from the file, so a library cut short faults when its missing pages are touched instead of
// failing to load; the file is read and checked first.
#pragma once

#include <string>

namespace wceload {

// Empty when path names a complete shared object of this process's kind (word size, byte order,
// machine); otherwise what is wrong with it, as one clause ("truncated: ...").
std::string sharedObjectProblem(const std::string& path);

// The path the loader should open: a name without a slash is a file in the current folder, as on
// any command line, not a library to look for along the loader's search path.
std::string libraryPathFor(const std::string& name);

} // namespace wceload
