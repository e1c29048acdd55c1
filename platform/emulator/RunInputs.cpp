#include "RunInputs.h"

#include "coredll/kernel/FileSystem.h"
#include "coredll/kernel/ProgramPath.h"

#include <dirent.h>
#include <sys/stat.h>
#if !defined(__EMSCRIPTEN__)
#include <link.h>
#endif

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace emulator {
namespace {

struct Input {
    dev_t device;
    ino_t inode;
    const char* what;
};

using Inputs = std::vector<Input>;

void addInput(Inputs& inputs, const std::string& path, const char* what) {
    struct stat status {};
    if (!path.empty() && stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        inputs.push_back({status.st_dev, status.st_ino, what});
    }
}

// A WebAssembly program is one module, with no libraries of its own to list.
void addLibraries(Inputs& inputs) {
#if defined(__EMSCRIPTEN__)
    (void)inputs;
#else
    dl_iterate_phdr(
        [](dl_phdr_info* library, std::size_t, void* into) {
            if (library->dlpi_name != nullptr && library->dlpi_name[0] == '/') {
                addInput(*static_cast<Inputs*>(into), library->dlpi_name,
                         "a library of the program");
            }
            return 0;
        },
        &inputs);
#endif
}

// The folder of the program's module file name, as the program itself sees it on the device.
void addFilesBesideProgram(Inputs& inputs) {
    std::u16string folder = coredll::moduleFileName();
    folder.erase(folder.rfind(u'\\') == std::u16string::npos ? 0 : folder.rfind(u'\\'));
    std::optional<std::string> hostFolder =
        coredll::hostPathFor(folder.empty() ? u"\\" : folder.c_str());
    if (!hostFolder) {
        return;
    }
    DIR* listing = opendir(hostFolder->c_str());
    if (listing == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(listing)) {
        addInput(inputs, *hostFolder + "/" + entry->d_name, "a file beside the program");
    }
    closedir(listing);
}

Inputs runInputs(const Options& options) {
    Inputs inputs;
    addInput(inputs, options.scriptPath, "the script");
    addInput(inputs, coredll::hostProgramPath(), "the program");
    addLibraries(inputs);
    addFilesBesideProgram(inputs);
    addInput(inputs, coredll::placedHostFile(), "the level (--level)");
    return inputs;
}

// Only an output that is a regular file already can be one of the inputs, which are regular files:
// one that is not there yet, a pipe or a device destroys nothing.
bool isRegularFile(const std::string& path, struct stat& status) {
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// What input path is, or null.
const char* inputAt(const Inputs& inputs, const std::string& path) {
    struct stat status {};
    if (!isRegularFile(path, status)) {
        return nullptr;
    }
    for (const Input& input : inputs) {
        if (input.device == status.st_dev && input.inode == status.st_ino) {
            return input.what;
        }
    }
    return nullptr;
}

} // namespace

std::string outputOverInput(const Options& options) {
    std::vector<std::pair<std::string, std::string>> outputs; // option, path
    if (!options.tracePath.empty()) {
        outputs.emplace_back("--trace", options.tracePath);
    }
    for (const Screenshot& screenshot : options.screenshots) {
        outputs.emplace_back("--screenshot " + std::to_string(screenshot.frame), screenshot.path);
    }
    for (const MemoryReport& report : options.memoryReports) {
        outputs.emplace_back("--memory-report " + std::to_string(report.frame), report.path);
    }
    // The inputs are listed (every file beside the program) only when an output could be one.
    struct stat status {};
    if (std::none_of(outputs.begin(), outputs.end(),
                     [&](const auto& output) { return isRegularFile(output.second, status); })) {
        return {};
    }
    Inputs inputs = runInputs(options);
    for (const auto& [option, path] : outputs) {
        if (const char* what = inputAt(inputs, path)) {
            return option + ": '" + path + "' is " + what + ", which this run reads";
        }
    }
    return {};
}

} // namespace emulator
