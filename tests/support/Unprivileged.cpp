/*
 * Runs a callback in a forked child under another user id and brings its text back through a pipe.
 * asPlayer and asStranger pick the id, asUser forks and collects, and runAndTell changes user in
 * the child before it calls the check. Expectations inside the check cannot reach the parent's
 * test, so only the returned text counts.
 */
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

// Only root becomes another user; anyone else stays who they are.
bool become(uid_t user) {
    // The order matters: groups and group id go first, because after setuid the process has no
    // right left to change them.
    return isRoot() ? setgroups(0, nullptr) == 0 && setgid(user) == 0 && setuid(user) == 0
                    : user == geteuid();
}

[[noreturn]] void runAndTell(int pipe, uid_t user, const std::function<std::string()>& check) {
    std::string told = "cannot become user " + std::to_string(user);
    if (become(user)) {
        umask(022);
        told = check();
    }
    const bool sent = write(pipe, told.data(), told.size()) == static_cast<ssize_t>(told.size());
    // _exit skips the exit handlers and buffered output inherited from the test process.
    _exit(sent ? 0 : 1);
}

// What check, run in a child process as user, returns, or why the child did not tell.
std::string asUser(uid_t user, const std::function<std::string()>& check) {
    int ends[2];
    if (pipe(ends) != 0) {
        return "no pipe";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        runAndTell(ends[1], user, check);
    }
    // While the parent held this end open, read would never report the end.
    close(ends[1]);
    std::string told;
    char block[4096];
    // Reading ends before waitpid, so a long text cannot block the child on a full pipe.
    for (ssize_t count = 0; (count = read(ends[0], block, sizeof block)) > 0;) {
        told.append(block, static_cast<std::size_t>(count));
    }
    close(ends[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return "the process of user " + std::to_string(user) + " failed: " + told;
    }
    return told;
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
    return asUser(playerId(), check);
}

std::string asStranger(const std::function<std::string()>& check) {
    return asUser(kStranger, check);
}

} // namespace testing_support
