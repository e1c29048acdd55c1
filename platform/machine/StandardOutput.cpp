#include "StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace machine {

bool standardOutputWritten(std::string& error) {
    errno = 0;
    std::cout.flush(); // through C's standard output, whose flush says why it failed
    int reason = errno;
    if (std::fflush(stdout) != 0) {
        reason = errno;
    } else if (!std::cout.fail() && std::ferror(stdout) == 0) {
        return true;
    }
    // A write that failed before the flush left no reason behind.
    error = reason != 0 ? std::strerror(reason) : "a write error";
    return false;
}

} // namespace machine
