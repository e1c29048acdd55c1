// The program's entry on the host: parses the emulator's options, sets the handheld up, runs the
// device program's WinMain on it and returns the program's exit code (2 for bad options).
// --help and --version answer on standard output and end the run before anything is set up.
#include "Backend.h"
#include "CloseSignals.h"
#include "Handheld.h"
#include "Options.h"
#include "OutputFailures.h"

#include "machine/StandardOutput.h"
#include "machine/Trace.h"

#include <windows.h>

#include <csignal>
#include <cstdio>
#include <string>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine,
                   int showCommand);

namespace {

constexpr int kBadUsage = 2;

std::string programName(const char* argv0) {
    std::string name = argv0 != nullptr ? argv0 : "emulator";
    std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A window when there is a display to open it on, unless --headless asks for none. A display that
// is named but cannot be opened is an error, not a silent switch to a run nobody sees.
const emulator::Backend* chooseBackend(const emulator::Options& options, std::string& error) {
    if (options.headless) {
        return &emulator::headlessBackend();
    }
    const emulator::Backend* windowed = emulator::windowedBackend();
    if (windowed != nullptr && windowed->available()) {
        return windowed;
    }
    if (emulator::displayNamed()) {
        error = "cannot open the display (" + emulator::displayError() +
                "); to run without a window, add --headless";
        return nullptr;
    }
    return &emulator::headlessBackend();
}

int fail(const std::string& program, const std::string& error) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return kBadUsage;
}

} // namespace

int main(int argc, char** argv) {
    std::string program = programName(argc > 0 ? argv[0] : nullptr);
    // Past a file-size limit a write then fails with EFBIG, which is reported like a full disk,
    // instead of the signal ending the run without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    static emulator::Options options;
    std::string error;
    if (!emulator::parseOptions(argc, argv, options, error)) {
        return fail(program, error);
    }
    if (options.help || options.version) {
        std::fputs(options.help ? emulator::usage() : "vantrel " VANTREL_VERSION "\n", stdout);
        if (!machine::standardOutputWritten(error)) {
            std::fprintf(stderr, "%s: standard output: %s\n", program.c_str(), error.c_str());
            return emulator::kOutputFailed;
        }
        return 0;
    }
    emulator::catchCloseSignals();
    const emulator::Backend* backend = chooseBackend(options, error);
    if (backend == nullptr || !emulator::setUpHandheld(options, error) ||
        !emulator::startBackend(*backend, options, error)) {
        return fail(program, error);
    }
    std::u16string commandLine = options.commandLine;
    int exitCode = WinMain(GetModuleHandleW(nullptr), nullptr, commandLine.data(), SW_SHOW);
    emulator::finishBackend(*backend);
    machine::TraceRecord("exit").integer("code", exitCode);
    std::string traceError = machine::closeTraceFile();
    if (!traceError.empty()) {
        emulator::reportOutputFailure("--trace: cannot write '" + options.tracePath +
                                      "': " + traceError);
    }
    return emulator::anyOutputFailed() ? emulator::kOutputFailed : exitCode;
}
