/*
 * Starts host programs with posix_spawn and passes their results back through files. A foreground
 * run sends both output streams to a scratch folder, waits, then reads them; a background process
 * writes to the caller's file and is polled until it ends. In the background case running() does
 * the reaping, and the signal, wait and destructor paths go through it first.
 */
#include "tests/support/ProcessTesting.h"

#include "tests/support/TemporaryFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

// POSIX leaves this declaration to the program.
extern char** environ;

namespace testing_support {
namespace {

// A spawn's argv or envp: the texts, which posix_spawn only reads, and a null.
std::vector<char*> spawnList(const std::vector<std::string>& texts) {
    // The list borrows the strings' own buffers, so texts must outlive it and stay unchanged until
    // the spawn.
    std::vector<char*> list;
    for (const std::string& text : texts) {
        list.push_back(const_cast<char*>(text.c_str()));
    }
    list.push_back(nullptr);
    return list;
}

} // namespace

// A file that cannot be opened reads as empty text, which waitForFile relies on while the file
// does not exist yet.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& path, const std::string& text,
               std::filesystem::perms permissions) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is written before the
    // permissions change, even to read-only ones.
    std::ofstream(path, std::ios::binary) << text;
    std::filesystem::permissions(path, permissions);
}

void placeProgram(const std::filesystem::path& program, const std::filesystem::path& link) {
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink(program, link);
}

std::optional<std::string> waitForFile(const std::filesystem::path& path) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        std::string text = readFile(path);
        // An empty file counts as not ready, because opening it for writing creates it before any
        // text arrives.
        if (!text.empty()) {
            return text;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

ProgramRun runProgram(const std::vector<std::string>& arguments,
                      const std::vector<std::string>& extraEnvironment) {
    TemporaryFolder scratch;
    std::string outputFile = scratch.file("stdout");
    std::string errorFile = scratch.file("stderr");
    // Extra entries go ahead of the inherited ones, so a lookup that takes the first match finds
    // the test's value.
    std::vector<std::string> environment(extraEnvironment);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    std::vector<char*> argv = spawnList(arguments);
    std::vector<char*> envp = spawnList(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Files instead of pipes let the child write any amount while this process is blocked in
    // waitpid.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ProgramRun run;
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        // A status of -1 means the program was ended by a signal or, from the default, did not
        // start.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.output = readFile(outputFile);
    run.errorOutput = readFile(errorFile);
    return run;
}

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& arguments,
                                     const std::string& outputPath) {
    std::vector<char*> argv = spawnList(arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The actions run in order, so this follows the open. Sharing one open file gives both streams
    // one write position, and neither overwrites the other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
}

BackgroundProcess::~BackgroundProcess() {
    // Checking first avoids killing a pid that was already reaped and may belong to another
    // process. The wait after SIGKILL leaves no zombie.
    if (running()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

bool BackgroundProcess::running() {
    if (pid <= 0 || exited) {
        return false;
    }
    int status = 0;
    // A child can be reaped once, so its result is stored here and later calls answer from exited.
    // An end by SIGKILL, signal 9, is stored as 137.
    if (waitpid(pid, &status, WNOHANG) == pid) {
        exited = true;
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return !exited;
}

void BackgroundProcess::signal(int number) {
    if (running()) {
        kill(pid, number);
    }
}

int BackgroundProcess::waitForExit(std::chrono::milliseconds patience) {
    for (auto end = std::chrono::steady_clock::now() + patience;
         running() && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A process that did not start also gives -1, since exitCode keeps its initial value.
    return running() ? -1 : exitCode;
}

} // namespace testing_support
