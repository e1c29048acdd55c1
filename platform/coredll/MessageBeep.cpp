#include "emulator/core/Clock.h"
#include "emulator/core/Trace.h"

#include <windows.h>

#include <unistd.h>

BOOL MessageBeep(UINT type) {
    emulator::TraceRecord("MessageBeep").words("args", &type, 1);
    // Only a windowed session has someone listening; headless runs stay silent.
    if (emulator::clockMode() == emulator::ClockMode::Real && isatty(STDERR_FILENO)) {
        (void)!write(STDERR_FILENO, "\a", 1);
    }
    return TRUE;
}
