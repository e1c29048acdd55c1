/*
 * Runs a program with tracing on, gathers its exit code, error text and trace into one Outcome,
 * and picks facts out of the trace lines. Lines are searched as plain text, without a JSON parser,
 * so the helpers depend on the trace having no space after a field's colon.
 */
#include "tests/support/ProgramRun.h"

#include "tests/support/ProcessTesting.h"

#include <cstdlib>
#include <sstream>

namespace testing_support {

Outcome runTraced(const std::string& program, const std::vector<std::string>& arguments,
                  const TemporaryFolder& folder) {
    std::string tracePath = folder.file("trace.jsonl");
    std::vector<std::string> all = {program, "--trace", tracePath};
    // The caller's arguments follow the trace option, but the trace is read back from tracePath
    // whatever they say.
    all.insert(all.end(), arguments.begin(), arguments.end());
    ProgramRun finished = runProgram(all);

    Outcome run;
    run.exitCode = finished.status;
    run.errors = finished.errorOutput;
    run.traceText = readFile(tracePath);
    run.trace = linesOf(run.traceText);
    return run;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> callsOf(const std::vector<std::string>& trace, const std::string& call) {
    std::vector<std::string> found;
    // The closing quote makes the match exact: asking for Blt does not find BltFast.
    std::string marker = "\"call\":\"" + call + "\"";
    for (const std::string& line : trace) {
        if (line.find(marker) != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

std::vector<std::string> callsOf(const Outcome& run, const std::string& call) {
    return callsOf(run.trace, call);
}

// A line without the field gives 0, as strtoll does for empty text.
std::int64_t timeOf(const std::string& line) {
    return std::strtoll(fieldOf(line, "t").c_str(), nullptr, 10);
}

std::string fieldOf(const std::string& line, const std::string& name) {
    std::string key = "\"" + name + "\":";
    std::size_t start = line.find(key);
    if (start == std::string::npos) {
        return {};
    }
    start += key.size();
    // The value ends at the first comma or closing bracket outside nested brackets and strings. In
    // {"rect":[0,14],"t":5}, the comma after 0 is at depth 1 and is passed over, so rect gives
    // [0,14]. String values keep their quotes.
    int depth = 0;
    bool inString = false;
    std::size_t end = start;
    for (; end < line.size(); ++end) {
        char c = line[end];
        if (inString) {
            // A quote after a backslash belongs to the string and does not end it.
            inString = c != '"' || line[end - 1] == '\\';
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            // At depth 0 this bracket closes the object around the field, so the value was its
            // last one.
            if (depth == 0) {
                break;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            break;
        }
    }
    return line.substr(start, end - start);
}

} // namespace testing_support
