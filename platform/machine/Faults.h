// Fault injection: makes chosen platform calls fail the way the real ones fail. Every platform
// function that can fail on a device asks shouldFail with its own name before doing its work.
#pragma once

#include <string>

namespace machine {

// Fail the nth call (1-based) of the named function, or every call when nth is 0.
void failCall(const std::string& call, int nth = 0);
void clearFaults();

// Counts this call of the named function and tells whether it is to fail.
bool shouldFail(const char* call);

} // namespace machine
