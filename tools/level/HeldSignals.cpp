#include "tools/level/HeldSignals.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace level_tool {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::time_t kPatienceSeconds = 5; // after SIGTERM, before SIGKILL

sigset_t heldSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int number : kEndingSignals) {
        sigaddset(&set, number);
    }
    sigaddset(&set, SIGCHLD); // so that the wait hears of the child's end
    return set;
}

// The child starts with this process's signal mask as it was before the signals were held.
pid_t spawn(const std::string& program, const std::vector<std::string>& arguments,
            const sigset_t& mask, std::string& error) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &mask);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    const int failed =
        posix_spawn(&child, program.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        error = std::strerror(failed);
        return -1;
    }
    return child;
}

} // namespace

HeldSignals::HeldSignals() {
    const sigset_t set = heldSet();
    sigprocmask(SIG_BLOCK, &set, &previous);
}

HeldSignals::~HeldSignals() {
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (taken != 0) {
        raise(taken);
    }
}

int HeldSignals::run(const std::string& program, const std::vector<std::string>& arguments,
                     std::string& error) {
    const pid_t child = spawn(program, arguments, previous, error);
    if (child < 0) {
        return -1;
    }
    const sigset_t set = heldSet();
    std::time_t ended = 0; // when the child was told to end
    int status = 0;
    for (;;) {
        const pid_t waited = waitpid(child, &status, WNOHANG);
        if (waited == child) {
            break;
        }
        if (waited < 0 && errno != EINTR) {
            error = std::strerror(errno);
            return -1;
        }
        // A short wait, so that the child's end is seen even where SIGCHLD is ignored.
        const timespec tick{0, 100 * 1000 * 1000};
        const int number = sigtimedwait(&set, nullptr, &tick);
        if (number > 0 && number != SIGCHLD && taken == 0) {
            taken = number;
            ended = std::time(nullptr);
            kill(child, SIGTERM);
        } else if (ended != 0 && std::time(nullptr) - ended > kPatienceSeconds) {
            kill(child, SIGKILL);
        }
    }
    if (!WIFEXITED(status)) {
        error = "it was ended by signal " + std::to_string(WTERMSIG(status));
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace level_tool
