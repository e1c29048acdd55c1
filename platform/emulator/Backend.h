// The contract between the emulator and a backend. A backend presents the emulated screen and feeds
// the device its input and time; exactly one runs per process, chosen at start-up. The headless
// backend can always run, so it is the fallback and what --headless forces.
#pragma once

#include "Options.h"

#include "coredll/user/IdleHook.h"
#include "machine/ForeignWindows.h"

#include <HandsetSdk.h>

#include <cstdint>
#include <string>

namespace emulator {

// Each backend fills the members it has by name; what it leaves out stays null.
struct Backend {
    const char* name = nullptr;
    // Whether it can run on this machine (a windowed backend needs a display).
    bool (*available)() = nullptr;
    // Before the program starts: takes over the clock and the input. False (with a one-line
    // error) means the run does not start.
    bool (*start)(const Options& options, std::string& error) = nullptr;
    // After the program has returned: what the run still owes (late screenshots, teardown).
    void (*finish)() = nullptr;

    // What the backend gives the device while the program runs, from start to finish:
    // startBackend and finishBackend put them in place and take them away. Only idle is required.
    // Where the program waits: the backend delivers input, moves the clock and presents.
    coredll::IdleHandler idle = nullptr;
    // The haptic motor and the notification LED on whatever the host has; null when it has none.
    void (*playNotes)(const SmiHapticsNote* notes, std::uint32_t count) = nullptr;
    void (*turnLedOn)(std::uint32_t led, const SmiLedPattern& pattern) = nullptr;
    // Other processes' windows; without them this process is alone.
    machine::ForeignWindowHooks foreignWindows;
};

// Starts the backend and installs its hooks; false with the backend's error.
bool startBackend(const Backend& backend, const Options& options, std::string& error);
// Removes the backend's hooks, then lets it finish.
void finishBackend(const Backend& backend);

const Backend& headlessBackend();

// The windowed backend of this build: the page in a browser; on the desktop an SDL window, from a
// library opened on the first call if a display is named. Null when there is none to ask.
const Backend* windowedBackend();
// Whether the environment names a display to show a window on, usable or not.
bool displayNamed();
// Why the named display could not be opened (or the window library loaded), once the windowed
// backend has found it unavailable.
std::string displayError();

} // namespace emulator
