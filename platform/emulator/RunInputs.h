// The files a run reads: the program, its libraries, the files beside it in the device's view
// (where a device program keeps what it reads, such as its data files) and the script. An output
// that names one of them would destroy it, so it is refused before anything is written. Files are
// compared by identity (device and inode), so a symlink, a hard link or another spelling of the
// path is caught as well.
#pragma once

#include "Options.h"

#include <string>

namespace emulator {

// Empty when no output of the options (trace, screenshots, memory reports) is an input of the run;
// otherwise a one-line error naming the option, the path and the input it names. Needs the device
// root in place.
std::string outputOverInput(const Options& options);

} // namespace emulator
