// Collects the emulator's trace lines while it lives, with the time field taken out so that lines
// compare as plain text.
#pragma once

#include "machine/Trace.h"

#include <regex>
#include <string>
#include <vector>

class TraceCapture {
  public:
    TraceCapture() {
        machine::setTraceSink([this](const std::string& line) {
            static const std::regex time("\"t\":[0-9]+,");
            lines_.push_back(std::regex_replace(line, time, ""));
        });
    }
    ~TraceCapture() { machine::setTraceSink(nullptr); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

    // The "call" names in order.
    std::vector<std::string> calls() const {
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

  private:
    std::vector<std::string> lines_;
};
