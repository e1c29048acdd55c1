// The contract between the emulator and a backend. A backend presents the emulated screen and feeds
// the device its input and time; exactly one runs per process, chosen at start-up. The headless
// backend can always run, so it is the fallback and what --headless forces.
#pragma once

#include "Options.h"

#include <string>

namespace emulator {

struct Backend {
    const char* name;
    // Whether it can run on this machine (a windowed backend needs a display).
    bool (*available)();
    // Before the program starts: takes over the clock, the idle handler and the input. False
    // (with a one-line error) means the run does not start.
    bool (*start)(const Options& options, std::string& error);
    // After the program has returned: what the run still owes (late screenshots, teardown).
    void (*finish)();
};

const Backend& headlessBackend();

// The windowed backend of this build: an SDL window on the desktop, the page in a browser.
const Backend& windowedBackend();
// Whether the environment names a display to show a window on, usable or not.
bool displayNamed();
// Why the named display could not be opened, once the windowed backend has found it unavailable.
std::string displayError();

} // namespace emulator
