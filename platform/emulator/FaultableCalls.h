// The platform functions that --fail can make fail: each one asks machine::shouldFail with its
// own name. A name outside this list would be accepted and never fail, so the options refuse it.
#pragma once

#include <string>
#include <string_view>

namespace emulator {

bool isFaultableCall(std::string_view name);

// Every faultable name, comma-separated, for --help and error messages.
std::string faultableCallList();

} // namespace emulator
