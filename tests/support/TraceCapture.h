// Collects the emulator's trace lines while it lives: hooked on construction, unhooked when it
// goes, so no sink outlives the test that set it. One capture at a time.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

class TraceCapture {
  public:
    // Removed, the time field is taken out so that lines compare as plain text.
    enum class Times { kRemoved, kKept };

    explicit TraceCapture(Times times = Times::kRemoved);
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // The lines so far, leaving none behind.
    std::vector<std::string> take();
    void clear() { lines_.clear(); }

    // The "call" names in order.
    std::vector<std::string> calls() const;

  private:
    std::vector<std::string> lines_;
};

} // namespace testing_support
