/*
 * Reads the command line in one pass from left to right, then checks the combination as a whole,
 * so options may come in any order. A usable line names either a setup library or a package, not
 * both. The device root is taken from the option if given, else from the environment, else "/".
 * Failures go through one helper that fills the caller's error text and returns an empty optional.
 */
#include "Options.h"

#include "coredll/kernel/Processes.h"

#include <cstdlib>
#include <string_view>

namespace wceload {

const char* const usage =
    "usage: wceload --library <setup library> [--uninstall] [--device-root <folder>] [--trace "
    "<file>]\n"
    "       wceload [--device-root <folder>] [--trace <file>] <package>\n"
    "\n"
    "  --library <file>       host path of the setup library to install with (or remove with)\n"
    "  --uninstall            remove instead of install\n"
    "  --device-root <folder> host folder that stands for the device's \\ (default: the\n"
    "                         VANTREL_DEVICE_ROOT environment variable, else /)\n"
    "  --trace <file>         write each call and its result to this file, one JSON line each\n"
    "  <package>              device path of a package to install; the request is recorded in\n"
    "                         \\windows\\wceload.log\n";

namespace {

std::optional<Options> fail(std::string* error, std::string message) {
    *error = std::move(message);
    return std::nullopt;
}

// A variable set to the empty string counts as unset and gives "/".
std::string defaultDeviceRoot() {
    const char* root = std::getenv(coredll::deviceRootVariable);
    return root != nullptr && root[0] != 0 ? root : "/";
}

} // namespace

std::optional<Options> parseOptions(int argc, const char* const argv[], std::string* error) {
    Options options;
    bool rootGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        bool takesValue =
            argument == "--library" || argument == "--device-root" || argument == "--trace";
        // Tested before a branch reads argv[++i]: with argc 2 and --trace at i = 1, 2 >= 2 fails
        // here, so those reads stay within the arguments.
        if (takesValue && i + 1 >= argc) {
            return fail(error, std::string(argument) + " needs a value");
        }
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--uninstall") {
            options.uninstall = true;
        } else if (argument == "--library") {
            options.library = argv[++i];
        } else if (argument == "--device-root") {
            options.deviceRoot = argv[++i];
            rootGiven = true;
        } else if (argument == "--trace") {
            options.trace = argv[++i];
        } else if (argument.size() > 1 && argument[0] == '-') {
            // A lone "-" does not get here: its size is 1, so it is taken as a package.
            return fail(error, "unknown option " + std::string(argument));
        } else if (!options.package.empty()) {
            return fail(error, "only one package at a time");
        } else {
            options.package = argument;
        }
    }
    // Looked at after the loop, so an unknown option after --help still fails, while the checks
    // below are skipped.
    if (options.help) {
        return options;
    }
    // Equal means both empty or both set; exactly one has to be given.
    if (options.library.empty() == options.package.empty()) {
        return fail(error, "give either --library or a package");
    }
    if (options.uninstall && options.library.empty()) {
        return fail(error, "--uninstall needs --library");
    }
    if (rootGiven && options.deviceRoot.empty()) {
        return fail(error, "--device-root needs a folder");
    }
    if (!rootGiven) {
        options.deviceRoot = defaultDeviceRoot();
    }
    return options;
}

} // namespace wceload
