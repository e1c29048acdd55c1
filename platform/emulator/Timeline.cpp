/*
 * Turns the options into one list of timed actions, sorted once in the constructor. next and
 * takeDue then walk it by advancing taken, so nothing is erased, and the index in an action refers
 * to the options the list was built from.
 */
#include "Timeline.h"

#include <algorithm>

namespace emulator {

Timeline::Timeline(const Options& options) {
    for (std::size_t i = 0; i < options.screenshots.size(); ++i) {
        // After frame N means before anything of interval N + 1 happens.
        actions.push_back(
            {(options.screenshots[i].frame + 1) * kFrameMicroseconds, Kind::Screenshot, i});
    }
    for (std::size_t i = 0; i < options.memoryReports.size(); ++i) {
        actions.push_back(
            {(options.memoryReports[i].frame + 1) * kFrameMicroseconds, Kind::MemoryReport, i});
    }
    for (std::size_t i = 0; i < options.script.size(); ++i) {
        actions.push_back({options.script[i].frame * kFrameMicroseconds, Kind::Event, i});
    }
    if (options.frames) {
        // With 10 frames the close is due at 400000, the same instant as a screenshot of frame 9,
        // which still comes first.
        actions.push_back({*options.frames * kFrameMicroseconds, Kind::Close, 0});
    }
    // At one instant: the picture of the frame before, then the input, then the close.
    std::stable_sort(actions.begin(), actions.end(), [](const Action& a, const Action& b) {
        // Kinds compare in declaration order, so reordering the enum would change what happens
        // first at a shared instant.
        return a.time != b.time ? a.time < b.time : a.kind < b.kind;
    });
}

void Timeline::closeAfterLastAction() {
    std::int64_t last = actions.empty() ? 0 : actions.back().time;
    // Later than the last entry, so the list stays in order without another sort.
    actions.push_back({last + kFrameMicroseconds, Kind::Close, 0});
}

const Timeline::Action* Timeline::next() const {
    return taken < actions.size() ? &actions[taken] : nullptr;
}

bool Timeline::takeDue(std::int64_t now, Action& action) {
    const Action* earliest = next();
    if (earliest == nullptr || earliest->time > now) {
        return false;
    }
    action = *earliest;
    ++taken;
    return true;
}

} // namespace emulator
