/*
 * Refuses what could not be played, then replaces this process with the game. The tests run first
 * because a successful execv does not return, so nothing after it can report to the user.
 */
#include "tools/level/Play.h"

#include "tools/level/LevelFile.h"
#include "tools/level/TextForm.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <unistd.h>

namespace level_tool {
namespace {

constexpr int kRefused = 1;
constexpr int kBadUsage = 2;

// A variable that is set but empty counts as not set, so DISPLAY="" does not pass for a display.
bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

int playLevel(const std::string& program, const std::string& level, std::ostream& err) {
    LevelFile file;
    if (!readLevelFile(level, file, err)) {
        return kBadUsage;
    }
    if (isEightBitText(file.bytes)) {
        err << "vantrel-level: " << level << ": " << convertItFirst(level) << '\n';
        return kRefused;
    }
    // Without a display the game would run headless and end at once, unseen.
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        err << "vantrel-level: play needs a display for the game's window (neither DISPLAY nor "
               "WAYLAND_DISPLAY is set); preview draws the first frame without one\n";
        return kBadUsage;
    }
    // Text still buffered in the stream would be lost when execv discards this process's memory.
    err.flush();
    const char* const arguments[] = {program.c_str(), "--level", level.c_str(), nullptr};
    // Control passes this line only when execv has failed.
    execv(program.c_str(), const_cast<char* const*>(arguments));
    err << "vantrel-level: cannot run the game at " << program << ": " << std::strerror(errno)
        << '\n';
    return kBadUsage;
}

} // namespace level_tool
