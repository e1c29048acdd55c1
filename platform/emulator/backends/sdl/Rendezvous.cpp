#include "Rendezvous.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace emulator::sdl {

struct Rendezvous::Address {
    sockaddr_un socket{};
    socklen_t length = 0;
    std::string file; // empty in the abstract namespace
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
    for (char16_t unit : className)
        mix(unit);
    mix(0x10000); // no code unit: separates class from title
    for (char16_t unit : title)
        mix(unit);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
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

} // namespace

std::string privateRuntimeFolder() {
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    if (folder == nullptr || folder[0] != '/')
        return {};
    struct stat status {};
    if (lstat(folder, &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != getuid() ||
        (status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return {};
    return folder;
}

Rendezvous::Rendezvous(std::string runtimeFolder) : folder(std::move(runtimeFolder)) {
}

Rendezvous::~Rendezvous() {
    withdraw();
}

void Rendezvous::withdraw() {
    for (int caller : callers)
        close(caller);
    for (int listener : listeners)
        close(listener);
    for (const std::string& file : socketFiles)
        unlink(file.c_str());
    callers.clear();
    listeners.clear();
    socketFiles.clear();
}

Rendezvous::Address Rendezvous::addressFor(const std::u16string& className,
                                           const std::u16string& title) const {
    Address address;
    address.socket.sun_family = AF_UNIX;
    std::string name = "handheld-window-" + windowKey(className, title);
    std::string file = folder + "/" + name + ".sock";
    char* path = address.socket.sun_path;
    if (!folder.empty() && file.size() < sizeof address.socket.sun_path) {
        std::memcpy(path, file.c_str(), file.size() + 1);
        address.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + file.size() + 1);
        address.file = file;
        return address;
    }
    // Abstract: a leading zero byte, then the name, which carries the user so users do not meet.
    name += "-" + std::to_string(getuid());
    std::memcpy(path + 1, name.data(), name.size());
    address.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

int Rendezvous::connectTo(const Address& address) const {
    int descriptor = newSocket();
    if (descriptor < 0)
        return -1;
    // A full backlog (EAGAIN) still means a live owner, so it counts as reached.
    bool connected = connect(descriptor, reinterpret_cast<const sockaddr*>(&address.socket),
                             address.length) == 0 ||
                     errno == EAGAIN;
    if (!connected || !peerIsThisUser(descriptor)) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

bool Rendezvous::listenOn(const Address& address) {
    int descriptor = newSocket();
    if (descriptor < 0)
        return false;
    auto bindAndListen = [&] {
        return bind(descriptor, reinterpret_cast<const sockaddr*>(&address.socket),
                    address.length) == 0 &&
               listen(descriptor, 8) == 0;
    };
    bool listening = bindAndListen();
    if (!listening && errno == EADDRINUSE && !address.file.empty()) {
        // A file left by a process that ended without cleaning up: nobody answers on it.
        int owner = connectTo(address);
        if (owner >= 0) {
            close(owner);
        } else {
            struct stat status {};
            if (lstat(address.file.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
                status.st_uid == getuid() && unlink(address.file.c_str()) == 0)
                listening = bindAndListen();
        }
    }
    if (!listening) {
        close(descriptor);
        return false;
    }
    if (!address.file.empty()) {
        chmod(address.file.c_str(), S_IRUSR | S_IWUSR);
        socketFiles.push_back(address.file);
    }
    listeners.push_back(descriptor);
    return true;
}

bool Rendezvous::publish(const std::u16string& className, const std::u16string& title) {
    return listenOn(addressFor(className, title));
}

bool Rendezvous::find(const std::u16string& className, const std::u16string& title) const {
    int descriptor = connectTo(addressFor(className, title));
    if (descriptor < 0)
        return false;
    close(descriptor);
    return true;
}

bool Rendezvous::askToComeForward(const std::u16string& className,
                                  const std::u16string& title) const {
    int descriptor = connectTo(addressFor(className, title));
    if (descriptor < 0)
        return false;
    bool sent = send(descriptor, &kComeForward, 1, MSG_NOSIGNAL) == 1;
    close(descriptor);
    return sent;
}

void Rendezvous::acceptWaiting() {
    for (int listener : listeners) {
        for (;;) {
            int caller = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (caller < 0)
                break;
            if (callers.size() >= kMostCallers || !peerIsThisUser(caller))
                close(caller);
            else
                callers.push_back(caller);
        }
    }
}

bool Rendezvous::takeComeForwardRequests() {
    acceptWaiting();
    bool asked = false;
    for (std::size_t i = 0; i < callers.size();) {
        char request[16];
        ssize_t got = recv(callers[i], request, sizeof request, 0);
        if (got > 0 && std::memchr(request, kComeForward, static_cast<std::size_t>(got)) != nullptr)
            asked = true;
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
