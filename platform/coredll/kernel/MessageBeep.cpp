#include "machine/Clock.h"
#include "machine/Trace.h"

#include <windows.h>

#include <unistd.h>

BOOL MessageBeep(UINT type) {
    machine::TraceRecord("MessageBeep").words("args", &type, 1);
    // Only a windowed session has someone listening; headless runs stay silent.
    if (machine::clockMode() == machine::ClockMode::Real && isatty(STDERR_FILENO)) {
        (void)!write(STDERR_FILENO, "\a", 1);
    }
    return TRUE;
}
