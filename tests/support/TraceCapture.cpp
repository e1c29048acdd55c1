/*
 * Hangs a sink on the emulator's trace hook that holds this object, gathers the lines it is given,
 * with or without their time field, and hands back the lines or the call names found in them.
 */
#include "tests/support/TraceCapture.h"

#include "machine/Trace.h"

#include <regex>
#include <utility>

namespace testing_support {

TraceCapture::TraceCapture(Times times) {
    if (times == Times::kKept) {
        machine::setTraceSink([this](const std::string& line) { lines_.push_back(line); });
        return;
    }
    machine::setTraceSink([this](const std::string& line) {
        // Takes the comma along with the field: "t":12, goes as a whole, and the fields around it
        // still join up.
        static const std::regex time("\"t\":[0-9]+,");
        lines_.push_back(std::regex_replace(line, time, ""));
    });
}

// The sink holds this, so it has to be unhooked before lines_ is gone.
TraceCapture::~TraceCapture() {
    machine::setTraceSink(nullptr);
}

std::vector<std::string> TraceCapture::take() {
    return std::exchange(lines_, {});
}

std::vector<std::string> TraceCapture::calls() const {
    static const std::regex call("\"call\":\"([^\"]*)\"");
    std::vector<std::string> names;
    for (const std::string& line : lines_) {
        std::smatch match;
        if (std::regex_search(line, match, call)) {
            names.push_back(match[1]);
        }
    }
    return names;
}

} // namespace testing_support
