#include "LevelChoice.h"

#include "coredll/kernel/FileSystem.h"
#include "coredll/kernel/ProgramPath.h"
#include "machine/Utf.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace emulator {
namespace {

// The level the program reads at start and on every restart.
constexpr char kLevelFile[] = "Level-0.txt";
constexpr char kLevelSuffix[] = ".txt";

// Where the installed levels are, from the program's host folder: in the build tree and the
// Windows zip a folder beside it, in the installed layout the games' data folder.
const char* const kLevelFolders[] = {"levels", VANTREL_INSTALLED_LEVELS};

// The device folder the program reads its level from, with a trailing backslash; empty when the
// device cannot name the program.
std::u16string programFolderOnDevice() {
    const std::u16string& program = coredll::moduleFileName();
    std::size_t backslash = program.rfind(u'\\');
    return backslash == std::u16string::npos ? std::u16string() : program.substr(0, backslash + 1);
}

bool isLevelName(const std::string& value) {
    return !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

bool exists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

// The names of the installed levels, sorted, for a message.
std::string installedNames() {
    std::vector<std::string> names;
    for (const char* folder : kLevelFolders) {
        DIR* listing = opendir((coredll::hostProgramFolder() + "/" + folder).c_str());
        while (const dirent* entry = listing != nullptr ? readdir(listing) : nullptr) {
            std::string name = entry->d_name;
            std::size_t stem = name.size() - std::min(name.size(), sizeof kLevelSuffix - 1);
            if (stem > 0 && name.compare(stem, std::string::npos, kLevelSuffix) == 0 &&
                isLevelName(name.substr(0, stem))) {
                names.push_back(name.substr(0, stem));
            }
        }
        if (listing != nullptr) {
            closedir(listing);
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::string list;
    for (const std::string& name : names) {
        list += (list.empty() ? "" : ", ") + name;
    }
    return list.empty() ? "none are installed" : "the installed levels: " + list;
}

// The host file a choice names: a file first, then an installed level; empty when neither.
std::string levelFileFor(const std::string& choice) {
    if (exists(choice) || !isLevelName(choice)) {
        return exists(choice) ? choice : std::string();
    }
    for (const char* folder : kLevelFolders) {
        std::string file =
            coredll::hostProgramFolder() + "/" + folder + "/" + choice + kLevelSuffix;
        if (exists(file)) {
            return file;
        }
    }
    return {};
}

// Empty when the program can read the file as its level; else why not. A FIFO or a device would
// block or never end, and the program opens only regular files.
std::string unreadable(const std::string& file) {
    int descriptor = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return std::strerror(errno);
    }
    struct stat status {};
    bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    close(descriptor);
    return regular                   ? std::string()
           : S_ISDIR(status.st_mode) ? "a folder, not a file"
                                     : "not a regular file";
}

std::string absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') {
        return path;
    }
    char* folder = getcwd(nullptr, 0);
    std::string result = folder != nullptr ? std::string(folder) + "/" + path : path;
    std::free(folder);
    return result;
}

} // namespace

bool placeChosenLevel(const Options& options, std::string& error) {
    if (options.level.empty()) {
        return true;
    }
    std::string file = levelFileFor(options.level);
    if (file.empty()) {
        error = "--level: no file '" + options.level + "'" +
                (isLevelName(options.level)
                     ? " and no installed level of that name (" + installedNames() + ")"
                     : std::string());
        return false;
    }
    std::string why = unreadable(file);
    if (!why.empty()) {
        error = "--level: cannot read '" + file + "': " + why;
        return false;
    }
    std::u16string folder = programFolderOnDevice();
    if (folder.empty()) {
        error = "--level: the device cannot name the program's folder, where it reads its level";
        return false;
    }
    // The program's folder is fixed once the program runs, and relative host paths would follow
    // a change of the working folder.
    coredll::placeFile(folder + machine::utf16FromUtf8(kLevelFile), absolute(file));
    return true;
}

std::string unreadLevelNote(const Options& options) {
    std::u16string folder = programFolderOnDevice();
    std::string atTop = options.deviceRoot + "/" + kLevelFile;
    if (!options.level.empty() || options.deviceRoot.empty() || folder.empty() || !exists(atTop)) {
        return {};
    }
    std::u16string level = folder + machine::utf16FromUtf8(kLevelFile);
    std::optional<std::string> read = coredll::hostPathFor(level.c_str());
    if (!read || exists(*read)) {
        return {};
    }
    return "--device-root: the program reads its level beside itself, at '" + *read + "', not '" +
           atTop + "': to play that one, add --level " + atTop;
}

} // namespace emulator
