#include "tests/support/Unprivileged.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {
namespace {

constexpr uid_t kPlayer = 4000001;

bool isRoot() {
    return geteuid() == 0;
}

[[noreturn]] void runAndTell(int pipe, const std::function<std::string()>& check) {
    std::string told = "cannot become the player";
    if (!isRoot() || (setgroups(0, nullptr) == 0 && setgid(kPlayer) == 0 && setuid(kPlayer) == 0)) {
        umask(022);
        told = check();
    }
    const bool sent = write(pipe, told.data(), told.size()) == static_cast<ssize_t>(told.size());
    _exit(sent ? 0 : 1);
}

} // namespace

uid_t playerId() {
    return isRoot() ? kPlayer : geteuid();
}

bool canMakeStrangersFiles() {
    return isRoot();
}

std::string asPlayer(const std::filesystem::path& folder,
                     const std::function<std::string()>& check) {
    if (isRoot() && chown(folder.c_str(), kPlayer, kPlayer) != 0) {
        return "cannot give the player " + folder.string();
    }
    int ends[2];
    if (pipe(ends) != 0) {
        return "no pipe";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        runAndTell(ends[1], check);
    }
    close(ends[1]);
    std::string told;
    char block[4096];
    for (ssize_t count = 0; (count = read(ends[0], block, sizeof block)) > 0;) {
        told.append(block, static_cast<std::size_t>(count));
    }
    close(ends[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return "the player's process failed: " + told;
    }
    return told;
}

} // namespace testing_support
