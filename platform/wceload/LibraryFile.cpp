#include "LibraryFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wceload {
namespace {

using Header = ElfW(Ehdr);
using SegmentHeader = ElfW(Phdr);

// Reads exactly size bytes at offset; false when the file ends first.
bool readAt(int descriptor, std::uint64_t offset, void* into, std::size_t size) {
    auto* bytes = static_cast<char*>(into);
    while (size > 0) {
        ssize_t got = pread(descriptor, bytes, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        bytes += got;
        offset += static_cast<std::uint64_t>(got);
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// The end of a table of count entries of entrySize bytes at offset, or UINT64_MAX on overflow.
std::uint64_t tableEnd(std::uint64_t offset, std::uint64_t count, std::uint64_t entrySize) {
    if (entrySize != 0 && count > (UINT64_MAX - offset) / entrySize) {
        return UINT64_MAX;
    }
    return offset + count * entrySize;
}

std::string truncated(std::uint64_t size, std::uint64_t needed) {
    return "truncated: the file has " + std::to_string(size) + " bytes, its contents need " +
           (needed == UINT64_MAX ? std::string("more") : std::to_string(needed));
}

// What this process is: the kind of library it can load.
bool ownHeader(Header& header) {
    int self = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    bool read = self >= 0 && readAt(self, 0, &header, sizeof header);
    if (self >= 0) {
        close(self);
    }
    return read;
}

std::string kindProblem(const Header& header) {
    Header own{};
    if (!ownHeader(own)) {
        return {}; // nothing to compare with: the loader decides
    }
    if (header.e_ident[EI_CLASS] != own.e_ident[EI_CLASS]) {
        return header.e_ident[EI_CLASS] == ELFCLASS32 ? "a 32-bit library; this host loads 64-bit"
                                                      : "a library of another word size";
    }
    if (header.e_ident[EI_DATA] != own.e_ident[EI_DATA]) {
        return "a library of the other byte order";
    }
    if (header.e_type != ET_DYN) {
        return header.e_type == ET_EXEC
                   ? "a program, not a shared library"
                   : "not a shared library (ELF type " + std::to_string(header.e_type) + ")";
    }
    if (header.e_machine != own.e_machine) {
        return "built for another machine (ELF machine " + std::to_string(header.e_machine) +
               ", this host is " + std::to_string(own.e_machine) + ")";
    }
    return {};
}

// The header, or why there is none.
std::string headerProblem(int descriptor, std::uint64_t size, Header& header) {
    unsigned char ident[EI_NIDENT] = {};
    if (size < SELFMAG || !readAt(descriptor, 0, ident, SELFMAG) ||
        std::memcmp(ident, ELFMAG, SELFMAG) != 0) {
        return "not a shared object (no ELF header)";
    }
    if (size < sizeof header || !readAt(descriptor, 0, &header, sizeof header)) {
        return truncated(size, sizeof header);
    }
    return kindProblem(header);
}

// Every table and every segment the loader maps lies inside the file.
std::string completenessProblem(int descriptor, const Header& header, std::uint64_t size) {
    if (header.e_phentsize != sizeof(SegmentHeader)) {
        return "not a shared object (unexpected segment table entry size)";
    }
    std::uint64_t needed = tableEnd(header.e_phoff, header.e_phnum, header.e_phentsize);
    if (header.e_shnum != 0) {
        std::uint64_t sections = tableEnd(header.e_shoff, header.e_shnum, header.e_shentsize);
        needed = sections > needed ? sections : needed;
    }
    if (needed > size) {
        return truncated(size, needed);
    }
    for (std::uint64_t i = 0; i < header.e_phnum; ++i) {
        SegmentHeader segment{};
        if (!readAt(descriptor, header.e_phoff + i * sizeof segment, &segment, sizeof segment)) {
            return truncated(size, UINT64_MAX);
        }
        std::uint64_t end = tableEnd(segment.p_offset, 1, segment.p_filesz);
        if (segment.p_type != PT_NULL && end > size) {
            return truncated(size, end);
        }
    }
    return {};
}

} // namespace

std::string sharedObjectProblem(const std::string& path) {
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::strerror(errno);
    }
    struct stat status {};
    Header header{};
    std::string problem;
    if (fstat(descriptor, &status) != 0) {
        problem = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        problem = "not a file";
    } else {
        problem = headerProblem(descriptor, static_cast<std::uint64_t>(status.st_size), header);
    }
    if (problem.empty()) {
        problem =
            completenessProblem(descriptor, header, static_cast<std::uint64_t>(status.st_size));
    }
    close(descriptor);
    return problem;
}

std::string libraryPathFor(const std::string& name) {
    // The dynamic loader looks up a name without a slash in its search path, so the prefix makes
    // it a file in the current directory: game.so becomes ./game.so, while lib/game.so stays as it
    // is.
    return name.find('/') == std::string::npos ? "./" + name : name;
}

} // namespace wceload
