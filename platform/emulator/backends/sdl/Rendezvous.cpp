#include "Rendezvous.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace emulator::sdl {

struct Rendezvous::Address {
    sockaddr_un socket{};
    socklen_t length = 0; // 0: there is no place to meet
    std::string file;
};

namespace {

constexpr char kComeForward = 'R';
constexpr std::size_t kMostCallers = 16; // a flood of callers cannot exhaust descriptors

// Class and title in a fixed-length name: FNV-1a over their code units.
std::string windowKey(const std::u16string& className, const std::u16string& title) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    auto mix = [&hash](std::uint32_t unit) {
        hash ^= unit;
        hash *= 0x100000001b3ull;
    };
    for (char16_t unit : className) {
        mix(unit);
    }
    mix(0x10000); // no code unit: separates class from title
    for (char16_t unit : title) {
        mix(unit);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

constexpr char kSocketPrefix[] = "handheld-window-";
constexpr char kSocketSuffix[] = ".sock";
constexpr std::size_t kSocketNameLength = sizeof kSocketPrefix - 1 + 16 + sizeof kSocketSuffix - 1;

bool socketFitsIn(const std::string& folder) {
    return folder.size() + 1 + kSocketNameLength < sizeof sockaddr_un{}.sun_path;
}

// A folder (not a link to one) of this user that no one else may enter.
bool isPrivateFolder(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == getuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// A folder in which no one but root and this user can rename or remove what this user made.
bool keepsItsEntries(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           (status.st_uid == 0 || status.st_uid == getuid()) &&
           ((status.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (status.st_mode & S_ISVTX) != 0);
}

bool peerIsThisUser(int descriptor) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == getuid();
}

int newSocket() {
    return socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// Held while one process looks for a window's owner and becomes it, so that two processes never
// both find nobody. The lock file stays: removing it would race with the next process to open it.
class ClaimLock {
  public:
    explicit ClaimLock(const std::string& socketFile) {
        descriptor = open((socketFile + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        while (descriptor >= 0 && flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~ClaimLock() {
        if (descriptor >= 0) {
            close(descriptor); // releases the lock
        }
    }
    ClaimLock(const ClaimLock&) = delete;
    ClaimLock& operator=(const ClaimLock&) = delete;

  private:
    int descriptor = -1;
};

// An owner that has bound its name but not yet listens refuses connections for a moment.
constexpr int kConnectAttempts = 50;
constexpr useconds_t kConnectRetryMicroseconds = 10000;

} // namespace

std::string privateRuntimeFolder() {
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    if (folder != nullptr && folder[0] == '/' && isPrivateFolder(folder) && socketFitsIn(folder)) {
        return folder;
    }
    // Under su, ssh or without a session manager there is none: the fixed place every copy of
    // this user's looks in, whatever each one's TMPDIR.
    return ownFolderIn("/tmp");
}

// Another user may have made the folder first, to take the name or to keep this user from
// meeting; then there is no meeting rather than one with that user.
std::string ownFolderIn(const std::string& parent) {
    if (!keepsItsEntries(parent)) {
        return {};
    }
    std::string folder = parent + "/handheld-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        return {};
    }
    return isPrivateFolder(folder) && socketFitsIn(folder) ? folder : std::string();
}

Rendezvous::Rendezvous(std::string runtimeFolder) : folder(std::move(runtimeFolder)) {
}

Rendezvous::~Rendezvous() {
    withdraw();
}

void Rendezvous::withdraw() {
    for (int caller : callers) {
        close(caller);
    }
    for (int listener : listeners) {
        close(listener);
    }
    for (const std::string& file : socketFiles) {
        unlink(file.c_str());
    }
    callers.clear();
    listeners.clear();
    addresses.clear();
    socketFiles.clear();
}

Rendezvous::Address Rendezvous::addressFor(const std::u16string& className,
                                           const std::u16string& title) const {
    Address address;
    address.socket.sun_family = AF_UNIX;
    if (folder.empty() || !socketFitsIn(folder)) {
        return address;
    }
    address.file = folder + "/" + kSocketPrefix + windowKey(className, title) + kSocketSuffix;
    std::memcpy(address.socket.sun_path, address.file.c_str(), address.file.size() + 1);
    address.length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.file.size() + 1);
    return address;
}

int Rendezvous::connectTo(const Address& address) const {
    if (address.length == 0) {
        errno = ENOENT;
        return -1;
    }
    int descriptor = newSocket();
    if (descriptor < 0) {
        return -1;
    }
    bool connected = connect(descriptor, reinterpret_cast<const sockaddr*>(&address.socket),
                             address.length) == 0;
    if (!connected || !peerIsThisUser(descriptor)) {
        int reason = errno;
        close(descriptor);
        errno = reason;
        return -1;
    }
    return descriptor;
}

// A full backlog (EAGAIN) is a live owner that has not accepted yet; a refusal can also be an
// owner between binding and listening.
int Rendezvous::connectWithPatience(const Address& address) const {
    for (int attempt = 1;; ++attempt) {
        int descriptor = connectTo(address);
        if (descriptor >= 0 || (errno != ECONNREFUSED && errno != EAGAIN) ||
            attempt == kConnectAttempts) {
            return descriptor;
        }
        usleep(kConnectRetryMicroseconds);
    }
}

bool Rendezvous::answersFor(const Address& address) const {
    std::string name(address.socket.sun_path, address.length - offsetof(sockaddr_un, sun_path));
    return std::find(addresses.begin(), addresses.end(), name) != addresses.end();
}

bool Rendezvous::listenOn(const Address& address) {
    int descriptor = newSocket();
    if (descriptor < 0) {
        return false;
    }
    auto bindAndListen = [&] {
        return bind(descriptor, reinterpret_cast<const sockaddr*>(&address.socket),
                    address.length) == 0 &&
               listen(descriptor, SOMAXCONN) == 0;
    };
    bool listening = bindAndListen();
    if (!listening && errno == EADDRINUSE) {
        // A file left by a process that ended without cleaning up: nothing listens on it, which
        // only a refusal shows (a busy owner's full backlog is not that).
        int owner = connectTo(address);
        if (owner >= 0) {
            close(owner);
        } else if (errno == ECONNREFUSED) {
            struct stat status {};
            if (lstat(address.file.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
                status.st_uid == getuid() && unlink(address.file.c_str()) == 0) {
                listening = bindAndListen();
            }
        }
    }
    if (!listening) {
        close(descriptor);
        return false;
    }
    chmod(address.file.c_str(), S_IRUSR | S_IWUSR);
    socketFiles.push_back(address.file);
    listeners.push_back(descriptor);
    addresses.emplace_back(address.socket.sun_path,
                           address.length - offsetof(sockaddr_un, sun_path));
    return true;
}

Rendezvous::Claim Rendezvous::claimUnlocked(const Address& address) {
    int owner = connectTo(address);
    if (owner >= 0) {
        close(owner);
        return Claim::Theirs;
    }
    if (listenOn(address)) {
        return Claim::Ours;
    }
    // The name is taken, by an owner that may not listen yet.
    owner = connectWithPatience(address);
    if (owner < 0) {
        return Claim::Failed;
    }
    close(owner);
    return Claim::Theirs;
}

Rendezvous::Claim Rendezvous::claim(const std::u16string& className, const std::u16string& title) {
    Address address = addressFor(className, title);
    if (address.length == 0) {
        return Claim::Failed;
    }
    if (answersFor(address)) {
        return Claim::Ours;
    }
    ClaimLock lock(address.file);
    return claimUnlocked(address);
}

bool Rendezvous::publish(const std::u16string& className, const std::u16string& title) {
    return claim(className, title) == Claim::Ours;
}

bool Rendezvous::find(const std::u16string& className, const std::u16string& title) const {
    int descriptor = connectWithPatience(addressFor(className, title));
    if (descriptor < 0) {
        return false;
    }
    close(descriptor);
    return true;
}

bool Rendezvous::askToComeForward(const std::u16string& className,
                                  const std::u16string& title) const {
    int descriptor = connectWithPatience(addressFor(className, title));
    if (descriptor < 0) {
        return false;
    }
    bool sent = send(descriptor, &kComeForward, 1, MSG_NOSIGNAL) == 1;
    close(descriptor);
    return sent;
}

void Rendezvous::acceptWaiting() {
    for (int listener : listeners) {
        for (;;) {
            int caller = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (caller < 0) {
                break;
            }
            if (callers.size() >= kMostCallers || !peerIsThisUser(caller)) {
                close(caller);
            } else {
                callers.push_back(caller);
            }
        }
    }
}

bool Rendezvous::takeComeForwardRequests() {
    acceptWaiting();
    bool asked = false;
    for (std::size_t i = 0; i < callers.size();) {
        char request[16];
        ssize_t got = recv(callers[i], request, sizeof request, 0);
        if (got > 0 &&
            std::memchr(request, kComeForward, static_cast<std::size_t>(got)) != nullptr) {
            asked = true;
        }
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            ++i; // still connected, nothing sent yet
            continue;
        }
        close(callers[i]); // one request per connection; a probe just hangs up
        callers.erase(callers.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return asked;
}

} // namespace emulator::sdl
