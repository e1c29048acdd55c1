#include "tools/level/Preview.h"

#include "machine/WholeFile.h"
#include "tools/level/HeldSignals.h"
#include "tools/level/LevelFile.h"
#include "tools/level/TextForm.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <stdlib.h>
#include <vector>

namespace level_tool {
namespace {

namespace fs = std::filesystem;

constexpr int kRefused = 1;
constexpr int kBadUsage = 2;

// A fresh folder below the system's temporary folder (TMPDIR, else /tmp), removed with everything
// in it at the end.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        const char* variable = std::getenv("TMPDIR");
        const bool named = variable != nullptr && variable[0] != '\0';
        const std::string base = named ? variable : "/tmp";
        std::string pattern = base + "/vantrel-level-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        } else {
            error = "cannot make a folder in the temporary folder " + base +
                    (named ? " (TMPDIR): " : ": ") + std::strerror(errno);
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

    fs::path path;     // empty when it could not be made
    std::string error; // why not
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

bool isSameFile(const std::string& a, const std::string& b) {
    std::error_code failed;
    return fs::equivalent(a, b, failed);
}

} // namespace

int previewLevel(const PreviewRequest& request, std::ostream& err) {
    LevelFile file;
    std::string error;
    if (!readLevelFile(request.level, file, err)) {
        return kBadUsage;
    }
    if (isEightBitText(file.bytes)) {
        err << "vantrel-level: " << request.level << ": " << convertItFirst(request.level) << '\n';
        return kRefused;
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
    // Ctrl+C or a termination signal ends the game and then the command, with the folder gone.
    HeldSignals held;
    TemporaryFolder folder;
    if (folder.path.empty()) {
        err << "vantrel-level: " << folder.error << '\n';
        return kBadUsage;
    }
    fs::path deviceRoot = folder.path / "device";
    if (!placeLevel(deviceRoot, program, file.bytes, error)) {
        err << "vantrel-level: cannot lay out a device in " << folder.path.string() << ": " << error
            << '\n';
        return kBadUsage;
    }
    std::vector<std::string> arguments{"--headless", "--device-root", deviceRoot.string(),
                                       "--screenshot", "0:" + request.picture};
    if (!request.screen.empty()) {
        arguments.push_back("--screen=" + request.screen);
    }
    int exitCode = held.run(program.string(), arguments, error);
    if (held.interrupted()) {
        return 1;
    }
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
