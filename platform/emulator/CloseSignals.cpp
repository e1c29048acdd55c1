#include "CloseSignals.h"

#include <csignal>

namespace emulator {
namespace {

volatile std::sig_atomic_t closeAsked = 0;

void onCloseSignal(int) {
    closeAsked = 1;
}

} // namespace

void catchCloseSignals() {
    struct sigaction action {};
    action.sa_handler = onCloseSignal;
    sigemptyset(&action.sa_mask);
    // The first signal asks; the next one finds the default action again and ends the process.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool takeCloseSignal() {
    if (closeAsked == 0) {
        return false;
    }
    closeAsked = 0;
    return true;
}

} // namespace emulator
