#include "tools/level/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace level_tool {

// The size is looked at first, so a huge file costs nothing; reading one byte past the limit
// catches a file that grew meanwhile, or one whose size the system does not tell (a pipe).
ReadResult readFile(const std::string& path, std::size_t limit, std::string& bytes,
                    std::string& error) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        error = std::strerror(errno);
        return ReadResult::Failed;
    }
    if (S_ISDIR(status.st_mode)) {
        error = "a folder, not a file";
        return ReadResult::Failed;
    }
    if (S_ISREG(status.st_mode) && static_cast<unsigned long long>(status.st_size) > limit) {
        error = std::to_string(status.st_size) + " bytes";
        return ReadResult::TooLarge;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = std::strerror(errno);
        return ReadResult::Failed;
    }
    bytes.assign(limit + 1, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (file.bad()) {
        error = "a read error";
        return ReadResult::Failed;
    }
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (bytes.size() > limit) {
        error = "more than " + std::to_string(limit) + " bytes";
        return ReadResult::TooLarge;
    }
    return ReadResult::Read;
}

namespace {

bool writeInPlace(const std::string& path, const std::string& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!written) {
        error = std::strerror(errno);
    }
    if (std::fclose(file) != 0 && written) {
        error = std::strerror(errno);
        written = false;
    }
    return written;
}

} // namespace

// A regular file gets the bytes through a new file beside it, which takes its name only once they
// are all written: a full disk or a failed write leaves the old file as it was. Anything else
// (a terminal, a pipe, /dev/stdout) is written as it is.
bool writeFile(const std::string& path, const std::string& bytes, std::string& error) {
    struct stat status {};
    const bool exists = stat(path.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
        return writeInPlace(path, bytes, error);
    }
    std::error_code unresolved;
    const std::string target =
        exists ? std::filesystem::canonical(path, unresolved).string() : path;
    if (unresolved) {
        error = unresolved.message();
        return false;
    }
    std::string temporary = target + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    const mode_t mask = umask(0);
    umask(mask);
    bool written = fchmod(descriptor, 0666 & ~mask) == 0;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t count = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        written = count > 0;
        done += written ? static_cast<std::size_t>(count) : 0;
    }
    if (!written) {
        error = std::strerror(errno);
    }
    if (close(descriptor) != 0 && written) {
        error = std::strerror(errno);
        written = false;
    }
    if (written && std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = std::strerror(errno);
        written = false;
    }
    if (!written) {
        std::remove(temporary.c_str());
    }
    return written;
}

} // namespace level_tool
