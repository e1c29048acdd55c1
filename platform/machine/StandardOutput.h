// Whether what a program printed on standard output reached it. A report or usage text nobody
// received is no success: `vantrel-level check FILE > /dev/full` must fail, as a full disk fails
// a file.
#pragma once

#include <string>

namespace machine {

// Flushes standard output; false, with the reason in words in error, when a write to it failed.
bool standardOutputWritten(std::string& error);

} // namespace machine
