// wceload, the device's CAB installer, for the emulated handheld. Given a setup library it plays
// the installer's part in installing or removing a program through that library; given a package
// path, as a setup library starts it, it records the request and succeeds.
#include "Options.h"
#include "PackageRequest.h"
#include "SetupRun.h"

#include "coredll/kernel/FileSystem.h"
#include "machine/StandardOutput.h"
#include "machine/Trace.h"

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[]) {
    // Past a file-size limit a trace write fails with EFBIG and is reported, as a full disk is.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string error;
    std::optional<wceload::Options> options = wceload::parseOptions(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "wceload: %s\n%s", error.c_str(), wceload::usage);
        return 2;
    }
    if (options->help) {
        std::fputs(wceload::usage, stdout);
        if (!machine::standardOutputWritten(error)) {
            std::fprintf(stderr, "wceload: standard output: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    coredll::setDeviceRoot(options->deviceRoot);
    if (!options->trace.empty() && !machine::openTraceFile(options->trace, error)) {
        std::fprintf(stderr, "wceload: cannot write the trace %s: %s\n", options->trace.c_str(),
                     error.c_str());
        return 1;
    }
    int status = options->library.empty() ? wceload::recordPackageRequest(options->package)
                                          : wceload::runSetupLibrary(*options);
    machine::TraceRecord("exit").integer("code", status);
    std::string traceError = machine::closeTraceFile();
    if (!traceError.empty()) {
        std::fprintf(stderr, "wceload: cannot write the trace %s: %s\n", options->trace.c_str(),
                     traceError.c_str());
        return 1;
    }
    return status;
}
