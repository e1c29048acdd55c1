// Runs a program built on the emulator as its own process, the way a user starts it, and reads
// back what it left: exit code, error output, trace lines and screenshots.
#pragma once

#include "tests/support/PngImage.h"
#include "tests/support/TemporaryFolder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct Outcome {
    int exitCode = -1;
    std::string errors;             // what it wrote to stderr
    std::vector<std::string> trace; // the --trace file's lines
    std::string traceText;          // the same, as one text
};

// Runs program with "--trace <folder>/trace.jsonl" and then the arguments (a later --trace wins).
Outcome runTraced(const std::string& program, const std::vector<std::string>& arguments,
                  const TemporaryFolder& folder);

// The lines of a text, without their line ends.
std::vector<std::string> linesOf(const std::string& text);
// Trace lines of one call.
std::vector<std::string> callsOf(const std::vector<std::string>& trace, const std::string& call);
std::vector<std::string> callsOf(const Outcome& run, const std::string& call);
// The virtual milliseconds ("t") of a trace line.
std::int64_t timeOf(const std::string& line);
// The raw text of a field's value in a trace line ("" when absent), e.g. "[0,14,240,254]".
std::string fieldOf(const std::string& line, const std::string& name);

} // namespace testing_support
