#include "emulator/FramePacer.h"

#include <algorithm>

namespace emulator {

void FramePacer::frameRanAt(std::int64_t start) {
    if (frameStart >= 0) {
        const std::int64_t offset = start - frameStart;
        if (offset <= notDue) {
            // The interval shrank: only the yield just before this frame still bounds it.
            notDue = std::min(lastYield, offset - 1);
        }
        due = due < 0 ? offset : std::min(due, offset);
    }
    // Now and then the lower bound is halved and found again, a few wake-ups that would find a
    // shorter interval.
    frames = (frames + 1) % kRecheckFrames;
    if (frames == 0) {
        notDue /= 2;
    }
    frameStart = start;
    lastYield = 0;
}

void FramePacer::yieldedAt(std::int64_t read) {
    const std::int64_t offset = read - frameStart;
    if (due >= 0 && offset >= due) {
        due = -1; // the interval grew
    }
    notDue = std::max(notDue, offset);
    lastYield = offset;
}

std::int64_t FramePacer::wakeTime(const coredll::CounterReads& reads, std::int64_t now) {
    if (reads.count >= 2) {
        // Every pass but this one read the clock and ran a frame; more than one ran only when
        // frames took longer than the interval, and the first of them tells how long it was.
        frameRanAt(reads.first);
        frameStart = reads.beforeLast;
    }
    if (reads.count == 0 || frameStart < 0) {
        return now + kProbeStep;
    }
    yieldedAt(reads.last);
    // Halfway to the upper bound while the two lie far apart (the upper bound includes the
    // wake-up latency, so near it halving would never reach the lower bound).
    std::int64_t offset = notDue + kProbeStep;
    if (due >= 0) {
        offset = std::min(due, due - notDue > kProbeStep ? notDue + (due - notDue) / 2
                                                         : notDue + kMargin);
    }
    return std::max(now, frameStart + offset);
}

} // namespace emulator
