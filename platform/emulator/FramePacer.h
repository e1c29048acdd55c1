// When a program that yields (Sleep(0)) in its loop will next find its frame due, so that the
// backend can sleep until then instead of waking it every millisecond.
//
// Such a program runs a frame once its clock has come a fixed interval past the clock it read for
// the previous frame, and yields otherwise. The pacer learns that interval from the program's
// counter reads: a pass that read the clock and yielded was too early (its offset from the last
// frame's read is a lower bound), a pass that read it and ran a frame was late enough (an upper
// bound). It wakes the program halfway between the two, and once they lie within kProbeStep,
// kMargin past the lower bound, so that each yield moves that bound up to the interval and the
// frame starts about kMargin late. Until it has seen a frame run, and again when the program yields
// past the upper bound (its interval grew), it wakes the program every kProbeStep; every
// kRecheckFrames frames it halves the lower bound, so that a shorter interval is found too.
#pragma once

#include "coredll/kernel/CounterReads.h"

#include <cstdint>

namespace emulator {

class FramePacer {
  public:
    static constexpr std::int64_t kProbeStep = 1000; // microseconds
    static constexpr std::int64_t kMargin = 25;
    static constexpr int kRecheckFrames = 25;

    // The program yields at time now with these counter reads since it last yielded; returns
    // the time to wake it at.
    std::int64_t wakeTime(const coredll::CounterReads& reads, std::int64_t now);

  private:
    void frameRanAt(std::int64_t start);
    void yieldedAt(std::int64_t read);

    std::int64_t frameStart = -1; // the read of the pass that ran the last frame
    std::int64_t notDue = 0;      // the longest offset from a frame's read that yielded
    std::int64_t lastYield = 0;   // the offset of the last read that yielded
    std::int64_t due = -1;        // the shortest offset that ran a frame; -1 while unknown
    int frames = 0;               // since the last recheck
};

} // namespace emulator
