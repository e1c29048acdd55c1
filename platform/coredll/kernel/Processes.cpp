#include "Processes.h"

#include "FileSystem.h"
#include "KernelObjects.h"
#include "machine/Faults.h"
#include "machine/Trace.h"
#include "machine/Utf.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace coredll {
namespace {

class ProcessObject : public KernelObject {
  public:
    explicit ProcessObject(pid_t id) : id(id) {}
    pid_t id;
};

class ThreadObject : public KernelObject {
  public:
    explicit ThreadObject(pid_t id) : id(id) {}
    pid_t id;
};

// A started program gets two handles: its process's and its thread's.
constexpr std::size_t kProcessHandles = 2;

bool isExecutableFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// The caller's environment with the device root set.
std::vector<std::string> childEnvironment() {
    std::string prefix = std::string(deviceRootVariable) + "=";
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0) {
            entries.emplace_back(*entry);
        }
    }
    entries.push_back(prefix + deviceRoot());
    return entries;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Reads exactly size bytes; false on end of file or error.
bool readFully(int fd, void* buffer, std::size_t size) {
    auto* bytes = static_cast<char*>(buffer);
    while (size > 0) {
        ssize_t got = read(fd, bytes, size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

void closeBoth(int pipe[2]) {
    close(pipe[0]);
    close(pipe[1]);
}

// Runs in the forked children, so only async-signal-safe calls. The middle child forks the
// program and exits at once; the program is adopted by init, which reaps it, so no zombie is ever
// left behind and nobody needs a SIGCHLD handler. The program's pid goes up pidPipe; an exec
// failure's errno goes up execPipe, which closes on a successful exec (close-on-exec).
[[noreturn]] void runMiddleChild(const char* path, char* const argv[], char* const envp[],
                                 int pidPipe[2], int execPipe[2]) {
    close(pidPipe[0]);
    close(execPipe[0]);
    pid_t program = fork();
    if (program == 0) {
        close(pidPipe[1]);
        execve(path, argv, envp);
        int error = errno;
        (void)!write(execPipe[1], &error, sizeof error);
        _exit(127);
    }
    (void)!write(pidPipe[1], &program, sizeof program);
    _exit(0);
}

// Starts path directly (no shell, no search) without waiting for it; the program's pid, or -1
// when it could not be started.
pid_t startDetached(const std::string& path, std::vector<std::string> arguments) {
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<std::string> environment = childEnvironment();
    std::vector<char*> envp = pointersTo(environment);

    int pidPipe[2];
    int execPipe[2];
    if (pipe2(pidPipe, O_CLOEXEC) != 0) {
        return -1;
    }
    if (pipe2(execPipe, O_CLOEXEC) != 0) {
        closeBoth(pidPipe);
        return -1;
    }
    pid_t middle = fork();
    if (middle == 0) {
        runMiddleChild(path.c_str(), argv.data(), envp.data(), pidPipe, execPipe);
    }
    close(pidPipe[1]);
    close(execPipe[1]);
    pid_t program = -1;
    int execError = 0;
    if (middle > 0) {
        while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
        }
        if (!readFully(pidPipe[0], &program, sizeof program)) {
            program = -1;
        }
        // Blocks only until the program has exec'd (or failed to).
        if (readFully(execPipe[0], &execError, sizeof execError)) {
            program = -1;
        }
    }
    close(pidPipe[0]);
    close(execPipe[0]);
    return program > 0 ? program : -1;
}

pid_t startProgram(LPCWSTR applicationName, LPCWSTR commandLine) {
    std::optional<std::string> path = hostPathFor(applicationName);
    if (!path || !isExecutableFile(*path)) {
        return -1;
    }
    std::vector<std::string> arguments{*path};
    if (commandLine != nullptr && commandLine[0] != 0) {
        arguments.push_back(machine::utf8FromUtf16(commandLine));
    }
    return startDetached(*path, std::move(arguments));
}

void traceCreateProcess(LPCWSTR applicationName, LPCWSTR commandLine, bool result) {
    machine::TraceRecord record("CreateProcessW");
    if (applicationName != nullptr) {
        record.text("app", std::u16string_view(applicationName));
    } else {
        record.null("app");
    }
    if (commandLine != nullptr) {
        record.text("cmdline", std::u16string_view(commandLine));
    } else {
        record.null("cmdline");
    }
    record.boolean("result", result);
}

} // namespace
} // namespace coredll

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPCWSTR, LPSTARTUPINFOW,
                    LPPROCESS_INFORMATION processInformation) {
    if (processInformation != nullptr) {
        *processInformation = PROCESS_INFORMATION{};
    }
    pid_t program = -1;
    // Without handles for the process and its thread the call fails before anything starts.
    const bool handlesFree =
        processInformation == nullptr || coredll::kernelHandlesLeft(coredll::kProcessHandles);
    if (!machine::shouldFail(machine::FaultableCall::CreateProcessW) && handlesFree) {
        program = coredll::startProgram(applicationName, commandLine);
    }
    coredll::traceCreateProcess(applicationName, commandLine, program > 0);
    if (program <= 0) {
        return FALSE;
    }
    if (processInformation != nullptr) {
        processInformation->hProcess =
            coredll::registerKernelObject(std::make_unique<coredll::ProcessObject>(program));
        processInformation->hThread =
            coredll::registerKernelObject(std::make_unique<coredll::ThreadObject>(program));
        processInformation->dwProcessId = static_cast<DWORD>(program);
        processInformation->dwThreadId = static_cast<DWORD>(program);
    }
    return TRUE;
}
