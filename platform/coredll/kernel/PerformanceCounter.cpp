// The performance counter runs on the device clock, in microseconds.
#include <windows.h>

#include "machine/Clock.h"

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
    return TRUE;
}
