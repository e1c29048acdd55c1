// Host-side helpers for tests that start real processes: reading and placing files, waiting for a
// file another process writes, and running a program to completion. A scratch folder that stands
// for a device root is a TemporaryFolder.
#pragma once

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testing_support {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& text,
                      std::filesystem::perms permissions = std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_write) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    std::filesystem::permissions(path, permissions);
}

// Puts program at link (a symlink, as an installation would place a copy).
inline void placeProgram(const std::filesystem::path& program, const std::filesystem::path& link) {
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink(program, link);
}

// The file's contents once it exists and is not empty; none if that has not happened within the
// time limit, which only bounds a broken run and is no measure of speed.
inline std::optional<std::string> waitForFile(const std::filesystem::path& path) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        std::string text = readFile(path);
        if (!text.empty()) {
            return text;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

struct ProgramRun {
    int status = -1;
    std::string errorOutput;
};

// Runs arguments[0] with the rest as its arguments and waits for it; extraEnvironment entries
// ("NAME=value") are added to the environment.
inline ProgramRun runProgram(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& extraEnvironment = {}) {
    TemporaryFolder scratch;
    std::string errorFile = (scratch.path / "stderr").string();
    std::vector<std::string> environment(extraEnvironment);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ProgramRun run;
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.errorOutput = readFile(errorFile);
    return run;
}

// A program started in the background with its output (stdout and stderr) in a file; killed if
// the test gives up on it. The patience only bounds a broken run and is no measure of speed.
class BackgroundProcess {
  public:
    static constexpr std::chrono::seconds kPatience{30};

    BackgroundProcess(const std::vector<std::string>& arguments, const std::string& outputPath) {
        std::vector<std::string> copy = arguments;
        std::vector<char*> argv;
        for (std::string& argument : copy) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~BackgroundProcess() {
        if (running()) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    bool started() const { return pid > 0; }
    bool running() {
        if (pid <= 0 || exited) {
            return false;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return !exited;
    }
    void signal(int number) {
        if (running()) {
            kill(pid, number);
        }
    }
    // The exit code (128 + N for signal N), or -1 when it still runs after the patience.
    int waitForExit(std::chrono::milliseconds patience = kPatience) {
        for (auto end = std::chrono::steady_clock::now() + patience;
             running() && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return running() ? -1 : exitCode;
    }

  private:
    pid_t pid = -1;
    bool exited = false;
    int exitCode = -1;
};

} // namespace testing_support
