// Installing or removing with a setup library: the installer's calls, in the installer's order.
#pragma once

#include "Options.h"

namespace wceload {

// Checks and loads options.library (a bare name is a file in the current folder), calls its entry
// point (process attach), then Install_Init and Install_Exit, or Uninstall_Init and
// Uninstall_Exit, then its entry point (process detach). An Init that does not answer "continue"
// cancels, and its Exit is not called. Each call and result goes to the trace. Exit status: 0 when
// done, 1 when the library is unusable or cancelled.
int runSetupLibrary(const Options& options);

} // namespace wceload
