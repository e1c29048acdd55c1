// A library for loader tests: one export of its own, and a dependency (coredll) whose exports it
// must not appear to have.
#include <windows.h>

extern "C" __attribute__((visibility("default"))) int loaderProbeAnswer() {
    return MessageBeep(MB_OK) ? 42 : 0;
}
