#include "WholeFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace machine {
namespace {

constexpr int kMostLinks = 40; // as the kernel follows at most

std::string reason(int number) {
    return std::strerror(number);
}

std::deque<std::string> componentsOf(const std::string& path) {
    std::deque<std::string> components;
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find('/', start);
        end = end == std::string::npos ? path.size() : end;
        if (end > start) {
            components.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return components;
}

// A link in a sticky folder that everyone may write may only be followed when it belongs to the
// user or to the folder's owner: anyone else could have planted it there to point at the user's
// files. The kernel has this rule too (protected_symlinks), but not every machine turns it on.
bool mayFollow(const std::string& folder, const struct stat& link, const std::string& name,
               std::string& error) {
    struct stat status {};
    if (stat(folder.empty() ? "/" : folder.c_str(), &status) != 0) {
        error = reason(errno);
        return false;
    }
    const bool shared = (status.st_mode & S_ISVTX) != 0 && (status.st_mode & S_IWOTH) != 0;
    if (shared && link.st_uid != geteuid() && link.st_uid != status.st_uid) {
        error = "'" + name + "' is another user's link in a shared folder; not followed";
        return false;
    }
    return true;
}

bool readLink(const std::string& path, std::string& target, std::string& error) {
    char text[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), text, sizeof text);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof text) {
        error = reason(length < 0 ? errno : ENAMETOOLONG);
        return false;
    }
    target.assign(text, static_cast<std::size_t>(length));
    return true;
}

// The absolute path that path leads to, every link on the way followed (and checked); the last
// part need not exist.
bool resolve(const std::string& path, std::string& resolved, std::string& error) {
    std::string done; // absolute, without a trailing slash; empty for the root
    if (path.empty() || path[0] != '/') {
        char here[PATH_MAX];
        if (getcwd(here, sizeof here) == nullptr) {
            error = reason(errno);
            return false;
        }
        done = here[1] == '\0' ? "" : here;
    }
    std::deque<std::string> rest = componentsOf(path);
    for (int links = 0; !rest.empty();) {
        const std::string part = rest.front();
        rest.pop_front();
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            done.resize(done.rfind('/') == std::string::npos ? 0 : done.rfind('/'));
            continue;
        }
        const std::string next = done + "/" + part;
        struct stat link {};
        if (lstat(next.c_str(), &link) != 0) {
            if (errno == ENOENT && rest.empty()) {
                done = next;
                break;
            }
            error = reason(errno);
            return false;
        }
        if (!S_ISLNK(link.st_mode)) {
            done = next;
            continue;
        }
        std::string target;
        if (++links > kMostLinks) {
            error = reason(ELOOP);
            return false;
        }
        if (!mayFollow(done, link, next, error) || !readLink(next, target, error)) {
            return false;
        }
        if (!target.empty() && target[0] == '/') {
            done.clear();
        }
        std::deque<std::string> inner = componentsOf(target);
        rest.insert(rest.begin(), inner.begin(), inner.end());
    }
    resolved = done.empty() ? "/" : done;
    return true;
}

bool writeAll(int descriptor, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t count = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// What the file at path holds, into descriptor.
bool copyInto(int descriptor, const std::string& path) {
    const int source = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        return false;
    }
    char block[65536];
    ssize_t count = 0;
    bool copied = true;
    while (copied && (count = read(source, block, sizeof block)) != 0) {
        copied = count > 0 ? writeAll(descriptor, std::string_view(block, count)) : errno == EINTR;
    }
    const int failure = errno;
    close(source);
    errno = failure;
    return copied;
}

// Closes descriptor; false when that or an earlier step failed, with the reason in error.
bool finish(int descriptor, bool written, std::string& error) {
    if (!written) {
        error = reason(errno);
    }
    if (close(descriptor) != 0 && written) {
        error = reason(errno);
        written = false;
    }
    return written;
}

// A terminal, a pipe or a device takes the bytes as they come.
bool writeInPlace(const std::string& path, std::string_view bytes, WriteMode mode,
                  std::string& error) {
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (mode == WriteMode::Append ? O_APPEND : 0);
    const int descriptor = open(path.c_str(), flags);
    if (descriptor < 0) {
        error = reason(errno);
        return false;
    }
    return finish(descriptor, writeAll(descriptor, bytes), error);
}

// The replacement takes the old file's permissions (never its set-id bits, which a file made by
// this user must not gain) and, where the system lets this user give it, its owner and group.
bool takeOver(int descriptor, const struct stat* old) {
    if (old == nullptr) {
        const mode_t mask = umask(0);
        umask(mask);
        return fchmod(descriptor, 0666 & ~mask) == 0;
    }
    if (old->st_uid != geteuid() || old->st_gid != getegid()) {
        if (fchown(descriptor, old->st_uid, old->st_gid) != 0) {
            [[maybe_unused]] int groupOnly =
                fchown(descriptor, static_cast<uid_t>(-1), old->st_gid);
        }
    }
    return fchmod(descriptor, old->st_mode & 0777) == 0;
}

// target's name with six random characters after it, the name cut short where that would make
// it longer than a name may be.
std::string temporaryBeside(const std::string& target) {
    constexpr std::size_t kSuffix = sizeof ".XXXXXX" - 1;
    const std::size_t name = target.size() - target.rfind('/') - 1;
    const std::size_t cut = name + kSuffix > NAME_MAX ? name + kSuffix - NAME_MAX : 0;
    return target.substr(0, target.size() - cut) + ".XXXXXX";
}

bool replace(const std::string& target, const struct stat* old, std::string_view bytes,
             WriteMode mode, std::string& error) {
    std::string temporary = temporaryBeside(target);
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        error = reason(errno);
        return false;
    }
    bool written = takeOver(descriptor, old) &&
                   (old == nullptr || mode == WriteMode::Replace || copyInto(descriptor, target)) &&
                   writeAll(descriptor, bytes);
    written = finish(descriptor, written, error);
    if (written && std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = reason(errno);
        written = false;
    }
    if (!written) {
        unlink(temporary.c_str());
    }
    return written;
}

enum class Place { NewFile, RegularFile, AsItIs };

// Where the output path names goes, after its links: a new file, a regular one (status then holds
// its mode and owner) or one written as it is (target then the name to open); false when that is
// refused or cannot be told.
bool placeOf(const std::string& path, std::string& target, struct stat& status, Place& place,
             std::string& error) {
    if (!resolve(path, target, error)) {
        return false;
    }
    if (stat(target.c_str(), &status) == 0) {
        place = S_ISREG(status.st_mode) ? Place::RegularFile : Place::AsItIs;
        if (S_ISDIR(status.st_mode)) {
            error = reason(EISDIR);
            return false;
        }
        if (place == Place::RegularFile &&
            faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            error = reason(errno);
            return false;
        }
        return true;
    }
    struct stat link {};
    if (errno != ENOENT) {
        error = reason(errno);
        return false;
    }
    if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        target = path; // a link the system resolves itself, such as /dev/stdout on a pipe
        place = Place::AsItIs;
        return true;
    }
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        error = "a link to nothing; not written through";
        return false;
    }
    place = Place::NewFile;
    return true;
}

} // namespace

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error,
                    WriteMode mode) {
    std::string target;
    struct stat status {};
    Place place = Place::NewFile;
    if (!placeOf(path, target, status, place, error)) {
        return false;
    }
    switch (place) {
    case Place::AsItIs:
        return writeInPlace(target, bytes, mode, error);
    case Place::RegularFile:
        return replace(target, &status, bytes, mode, error);
    case Place::NewFile:
        break;
    }
    return replace(target, nullptr, bytes, mode, error);
}

std::FILE* openStreamedFile(const std::string& path, std::string& error) {
    std::string target;
    struct stat status {};
    Place place = Place::NewFile;
    if (!placeOf(path, target, status, place, error)) {
        return nullptr;
    }
    // What was checked is what is opened: a link or a file that took a new file's place since
    // (in /tmp anyone may make one) is refused rather than written through or into.
    const int checked = place == Place::AsItIs ? 0 : O_NOFOLLOW;
    const int fresh = place == Place::NewFile ? O_EXCL : 0;
    const int descriptor =
        open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC | checked | fresh,
             0666);
    std::FILE* file = descriptor >= 0 ? fdopen(descriptor, "w") : nullptr;
    if (file == nullptr) {
        error = reason(errno);
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
    return file;
}

} // namespace machine
