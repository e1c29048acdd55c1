#include "tools/level/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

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

} // namespace level_tool
