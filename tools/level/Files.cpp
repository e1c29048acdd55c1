#include "tools/level/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace level_tool {
namespace {

// What a file that is not a regular one is, in words.
std::string kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return S_ISCHR(mode) || S_ISBLK(mode) ? "a device" : "not a regular file";
}

bool readAll(int descriptor, std::size_t limit, std::string& bytes) {
    bytes.assign(limit + 1, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = read(descriptor, bytes.data() + done, bytes.size() - done);
        if (count == 0) {
            break;
        }
        if (count < 0 && errno != EINTR) {
            return false;
        }
        done += count > 0 ? static_cast<std::size_t>(count) : 0;
    }
    bytes.resize(done);
    return true;
}

} // namespace

// The size is looked at first, so a huge file costs nothing; reading one byte past the limit
// catches a file that grew meanwhile, or one whose size the system does not tell (a pipe). A
// level is opened without waiting, so that a FIFO with no writer is refused at once.
ReadResult readFile(const std::string& path, std::size_t limit, std::string& bytes,
                    std::string& error, Source source) {
    const bool level = source == Source::Level;
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | (level ? O_NONBLOCK : 0));
    struct stat status {};
    if (descriptor < 0 || fstat(descriptor, &status) != 0) {
        error = std::strerror(errno);
        if (descriptor >= 0) {
            close(descriptor);
        }
        return ReadResult::Failed;
    }
    ReadResult result = ReadResult::Read;
    if (S_ISDIR(status.st_mode)) {
        error = "a folder, not a file";
        result = ReadResult::Failed;
    } else if (level && !S_ISREG(status.st_mode)) {
        error = kindOf(status.st_mode) + ": the game reads its level only from a regular file";
        result = ReadResult::Failed;
    } else if (S_ISREG(status.st_mode) && static_cast<unsigned long long>(status.st_size) > limit) {
        error = std::to_string(status.st_size) + " bytes";
        result = ReadResult::TooLarge;
    } else if ((level && fcntl(descriptor, F_SETFL, 0) != 0) ||
               !readAll(descriptor, limit, bytes)) {
        error = std::strerror(errno);
        result = ReadResult::Failed;
    } else if (bytes.size() > limit) {
        error = "more than " + std::to_string(limit) + " bytes";
        result = ReadResult::TooLarge;
    }
    close(descriptor);
    return result;
}

} // namespace level_tool
