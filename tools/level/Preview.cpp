#include "tools/level/Preview.h"

#include "machine/WholeFile.h"
#include "tools/level/LevelFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace level_tool {
namespace {

namespace fs = std::filesystem;

constexpr int kBadUsage = 2;

// A fresh folder below the system's temporary folder, removed with everything in it at the end.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        std::error_code failed;
        std::string pattern = (fs::temp_directory_path(failed) / "vantrel-level-XXXXXX").string();
        if (!failed && mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path.empty()) {
            fs::remove_all(path, ignored);
        }
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    fs::path path; // empty when it could not be made
};

// The game finds its level beside its own executable, whose real path it reads from the system;
// below the device root that folder is the same path.
bool placeLevel(const fs::path& deviceRoot, const fs::path& realProgram, const std::string& bytes,
                std::string& error) {
    std::error_code failed;
    fs::path beside = deviceRoot / realProgram.parent_path().relative_path();
    fs::create_directories(beside, failed);
    if (failed) {
        error = failed.message();
        return false;
    }
    return machine::writeWholeFile((beside / "Level-0.txt").string(), bytes, error);
}

// Runs the program with arguments, without a shell; its exit code, or -1 (error set) when it did
// not start or did not exit.
int run(const std::string& program, const std::vector<std::string>& arguments, std::string& error) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    int failed = posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        error = std::strerror(failed);
        return -1;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            error = std::strerror(errno);
            return -1;
        }
    }
    if (!WIFEXITED(status)) {
        error = "it was ended by signal " + std::to_string(WTERMSIG(status));
        return -1;
    }
    return WEXITSTATUS(status);
}

bool isSameFile(const std::string& a, const std::string& b) {
    std::error_code failed;
    return fs::equivalent(a, b, failed);
}

} // namespace

int previewLevel(const PreviewRequest& request, std::ostream& err) {
    LevelFile file;
    std::string error;
    if (!readLevelFile(request.level, file, error)) {
        err << "vantrel-level: " << request.level << ": cannot be read: " << error << '\n';
        return kBadUsage;
    }
    if (isSameFile(request.level, request.picture)) {
        err << "vantrel-level: " << request.picture << ": is the level itself\n";
        return kBadUsage;
    }
    std::error_code missing;
    fs::path program = fs::canonical(request.program, missing);
    if (missing) {
        err << "vantrel-level: the game is not at " << request.program << ": " << missing.message()
            << '\n';
        return kBadUsage;
    }
    TemporaryFolder folder;
    fs::path deviceRoot = folder.path / "device";
    if (folder.path.empty() || !placeLevel(deviceRoot, program, file.bytes, error)) {
        err << "vantrel-level: cannot lay out a device in the temporary folder: " << error << '\n';
        return kBadUsage;
    }
    std::vector<std::string> arguments{"--headless", "--device-root", deviceRoot.string(),
                                       "--screenshot", "0:" + request.picture};
    if (!request.screen.empty()) {
        arguments.push_back("--screen=" + request.screen);
    }
    int exitCode = run(program.string(), arguments, error);
    if (exitCode < 0) {
        err << "vantrel-level: cannot run " << request.program << ": " << error << '\n';
        return kBadUsage;
    }
    // The game says itself which of its options it refused.
    if (exitCode == kBadUsage) {
        return kBadUsage;
    }
    if (exitCode != 0) {
        err << "vantrel-level: the game's run ended with code " << exitCode << '\n';
        return 1;
    }
    return 0;
}

} // namespace level_tool
