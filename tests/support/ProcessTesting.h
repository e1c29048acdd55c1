// Host-side helpers for tests that start real processes: reading and placing files, waiting for a
// file another process writes, and running a program to completion. A scratch folder that stands
// for a device root is a TemporaryFolder.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace testing_support {

std::string readFile(const std::filesystem::path& path);

// Makes the folders on the way.
void writeFile(const std::filesystem::path& path, const std::string& text,
               std::filesystem::perms permissions = std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_write);

// Puts program at link (a symlink, as an installation would place a copy).
void placeProgram(const std::filesystem::path& program, const std::filesystem::path& link);

// The file's contents once it exists and is not empty; none if that has not happened within the
// time limit, which only bounds a broken run and is no measure of speed.
std::optional<std::string> waitForFile(const std::filesystem::path& path);

struct ProgramRun {
    int status = -1;
    std::string output; // standard output
    std::string errorOutput;
};

// Runs arguments[0] with the rest as its arguments and waits for it; extraEnvironment entries
// ("NAME=value") are added to the environment.
ProgramRun runProgram(const std::vector<std::string>& arguments,
                      const std::vector<std::string>& extraEnvironment = {});

// A program started in the background with its output (stdout and stderr) in a file; killed if
// the test gives up on it. The patience only bounds a broken run and is no measure of speed.
class BackgroundProcess {
  public:
    static constexpr std::chrono::seconds kPatience{30};

    BackgroundProcess(const std::vector<std::string>& arguments, const std::string& outputPath);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    bool started() const { return pid > 0; }
    bool running();
    void signal(int number);
    // The exit code (128 + N for signal N), or -1 when it still runs after the patience.
    int waitForExit(std::chrono::milliseconds patience = kPatience);

  private:
    pid_t pid = -1;
    bool exited = false;
    int exitCode = -1;
};

} // namespace testing_support
