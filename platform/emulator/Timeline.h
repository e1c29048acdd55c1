// When a scripted run does what, on the virtual clock: screenshots and memory reports after their
// frame, input events at the start of their frame interval, and the close once the frame budget
// is spent.
#pragma once

#include "Options.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace emulator {

constexpr std::int64_t kFrameMicroseconds = 40000;

class Timeline {
  public:
    enum class Kind { Screenshot, MemoryReport, Event, Close };
    struct Action {
        std::int64_t time; // virtual microseconds
        Kind kind;
        std::size_t index; // into the options' screenshots, memory reports or script
    };

    explicit Timeline(const Options& options);

    // Closes the program one frame interval after the last action (after frame 0 when there is
    // none): how a run without --frames ends where nobody is there to close it.
    void closeAfterLastAction();

    // The earliest action not yet taken, or null.
    const Action* next() const;
    // Takes the earliest action if it is due at time now.
    bool takeDue(std::int64_t now, Action& action);

  private:
    std::vector<Action> actions;
    std::size_t taken = 0;
};

} // namespace emulator
