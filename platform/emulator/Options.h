// The emulator's command line: how the handheld is set up and driven for one run of the program.
#pragma once

#include "RegistryValue.h"
#include "Script.h"

#include "machine/Faults.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace emulator {

struct Screenshot {
    std::int64_t frame = 0; // taken after this frame has run
    std::string path;
};

// The process's resident memory, written after a frame (soak runs watch it for growth).
struct MemoryReport {
    std::int64_t frame = 0;
    std::string path;
};

struct Fault {
    machine::FaultableCall call;
    std::int64_t nth = 0; // 0: every call
};

struct Options {
    bool headless = false;
    std::optional<std::int64_t> frames; // close after this many frame intervals
    std::string scriptPath;
    std::vector<ScriptEvent> script;
    int screenWidth = 240; // in the orientation of rotation 0
    int screenHeight = 320;
    int dpi = 96; // logical dots per inch: the chrome's sizes scale by dpi / 96
    int rotation = 0;
    bool accelerometer = false;        // present once --tilt is given or the script tilts
    bool accelerometerRefused = false; // --no-accelerometer: not even a game pad's or the mouse's
    bool opticalMouse = true;
    bool wheel = true;
    bool haptics = true;
    bool led = true;
    float tilt[3] = {0.0f, 0.0f, 0.0f};
    std::string tracePath;
    std::vector<Screenshot> screenshots;
    std::vector<MemoryReport> memoryReports;
    std::string deviceRoot;
    std::string level; // --level: a file, or the name of an installed level; empty: none
    std::vector<Fault> faults;
    std::optional<RegistryValue> registryAngle; // overrides what --rotation writes
    std::u16string commandLine;                 // what follows "--", for the program
    bool help = false;
    bool version = false;
    // Windowed runs.
    int scale = 2;          // window pixels per screen pixel
    bool mouseTilt = false; // the accelerometer reports the direction towards the mouse pointer
};

// Parses argv[1..] (reading the script file too). On a bad option returns false with a one-line
// error that names the option and what was expected.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);

// The --help text, made from the table of options that the parser reads.
const char* usage();

} // namespace emulator
