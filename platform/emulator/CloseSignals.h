// The terminal's interrupt and a termination request close the program the way its own close
// does, so it ends as it always ends (its exit code, the trace's last record); a second signal
// ends the process at once, for a program that does not close.
#pragma once

namespace emulator {

// Catches SIGINT and SIGTERM from now on.
void catchCloseSignals();

// True once per signal caught since the last call; the backends ask whenever they idle.
bool takeCloseSignal();

} // namespace emulator
