// Read-only files on the host folder that stands for the device's file system.
#include "FileSystem.h"
#include "KernelObjects.h"
#include "machine/Faults.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileObject : public coredll::KernelObject {
  public:
    explicit FileObject(int descriptor) : descriptor(descriptor) {}
    ~FileObject() override { close(descriptor); }
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

    const int descriptor;
};

// Opens a regular file for reading; -1 for anything else. O_NONBLOCK keeps a FIFO from blocking
// the open; it is dropped again because regular files are all this accepts.
int openRegularFile(const std::string& hostPath) {
    int descriptor = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        return -1;
    }
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return -1;
    }
    fcntl(descriptor, F_SETFL, 0);
    return descriptor;
}

} // namespace

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD /*shareMode*/,
                   LPSECURITY_ATTRIBUTES /*securityAttributes*/, DWORD creationDisposition,
                   DWORD /*flagsAndAttributes*/, HANDLE templateFile) {
    if (machine::shouldFail(machine::FaultableCall::CreateFileW)) {
        return INVALID_HANDLE_VALUE;
    }
    if (desiredAccess != GENERIC_READ || creationDisposition != OPEN_EXISTING ||
        templateFile != nullptr) {
        return INVALID_HANDLE_VALUE;
    }
    std::optional<std::string> hostPath = coredll::hostPathFor(fileName);
    if (!hostPath) {
        return INVALID_HANDLE_VALUE;
    }
    int descriptor = openRegularFile(*hostPath);
    if (descriptor < 0) {
        return INVALID_HANDLE_VALUE;
    }
    HANDLE file = coredll::registerKernelObject(std::make_unique<FileObject>(descriptor));
    return file != nullptr ? file : INVALID_HANDLE_VALUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    FileObject* object = coredll::findKernelObjectOf<FileObject>(file);
    struct stat info;
    if (machine::shouldFail(machine::FaultableCall::GetFileSize) || object == nullptr ||
        fstat(object->descriptor, &info) != 0) {
        return INVALID_FILE_SIZE;
    }
    auto size = static_cast<std::uint64_t>(info.st_size);
    if (sizeHigh != nullptr) {
        *sizeHigh = static_cast<DWORD>(size >> 32);
    }
    return static_cast<DWORD>(size);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
              LPOVERLAPPED overlapped) {
    if (bytesRead != nullptr) {
        *bytesRead = 0;
    }
    FileObject* object = coredll::findKernelObjectOf<FileObject>(file);
    if (machine::shouldFail(machine::FaultableCall::ReadFile) || object == nullptr ||
        overlapped != nullptr || (buffer == nullptr && bytesToRead != 0)) {
        return FALSE;
    }
    // The host may hand out fewer bytes per call than asked; a file read ends only at its end.
    DWORD total = 0;
    bool ok = true;
    while (ok && total < bytesToRead) {
        ssize_t got =
            read(object->descriptor, static_cast<char*>(buffer) + total, bytesToRead - total);
        if (got > 0) {
            total += static_cast<DWORD>(got);
        } else if (got == 0) {
            break;
        } else {
            ok = errno == EINTR;
        }
    }
    if (bytesRead != nullptr) {
        *bytesRead = total;
    }
    return ok ? TRUE : FALSE;
}
