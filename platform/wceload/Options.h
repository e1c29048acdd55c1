// wceload's command line.
#pragma once

#include <optional>
#include <string>

namespace wceload {

struct Options {
    // Host path of a setup library to install (or remove) with, or empty.
    std::string library;
    // Device path of a package to install, as a setup library hands it over, or empty.
    std::string package;
    std::string deviceRoot;
    std::string trace;
    bool uninstall = false;
    bool help = false;
};

extern const char* const usage;

// The options, or none with a message in error when the command line is not usable.
std::optional<Options> parseOptions(int argc, const char* const argv[], std::string* error);

} // namespace wceload
