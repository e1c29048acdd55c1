// The performance counter runs on the device clock, in microseconds.
#include <windows.h>

#include "coredll/kernel/CounterReads.h"
#include "machine/Clock.h"

#include <limits>

namespace {
coredll::CounterReads reads;
} // namespace

namespace coredll {

CounterReads takeCounterReads() {
    const CounterReads taken = reads;
    reads = {};
    return taken;
}

} // namespace coredll

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (frequency == nullptr) {
        return FALSE;
    }
    frequency->QuadPart = 1000000;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (count == nullptr) {
        return FALSE;
    }
    count->QuadPart = machine::nowMicroseconds();
    // Nobody takes the reads in a headless run: the count stops at its largest value.
    if (reads.count == 0) {
        reads.first = count->QuadPart;
    }
    if (reads.count < std::numeric_limits<int>::max()) {
        ++reads.count;
    }
    reads.beforeLast = reads.last;
    reads.last = count->QuadPart;
    return TRUE;
}
