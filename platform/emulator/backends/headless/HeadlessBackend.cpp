// The headless backend: no window, a virtual clock, scripted input. Time moves only when the
// program idles, so the same command gives the same run, byte for byte.
#include "emulator/Backend.h"
#include "emulator/CloseSignals.h"

#include "coredll/user/ChromeView.h"
#include "coredll/user/DeviceInput.h"
#include "emulator/Timeline.h"
#include "emulator/TimelineActions.h"
#include "machine/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace emulator {
namespace {

// A Sleep(0) yields the processor; on the virtual clock that costs one millisecond.
constexpr std::int64_t kYieldMicroseconds = 1000;

struct HeadlessRun {
    const Options* options;
    Timeline timeline;
    bool closeSent = false;
};

std::unique_ptr<HeadlessRun> run;

void closeMainWindow() {
    run->closeSent = true;
    coredll::closeMainWindow();
}

void performDueActions() {
    emulator::performDueActions(run->timeline, *run->options, closeMainWindow);
}

// The program waits for a message and nothing on the timeline will send one: the run is over, as
// if the user closed what is open.
void endIdleRun() {
    if (coredll::chromeView().dialogOpen) {
        coredll::closeDialog();
    } else if (!run->closeSent && !coredll::mainWindowDestroyed()) {
        run->closeSent = true;
        coredll::closeMainWindow();
    } else {
        std::fprintf(stderr, "emulator: the program waits for input after it was closed\n");
        std::exit(1);
    }
}

void onIdle(coredll::IdleReason reason, DWORD milliseconds) {
    if (takeCloseSignal()) {
        closeMainWindow();
    }
    if (reason == coredll::IdleReason::Sleep) {
        machine::advanceVirtualClock(milliseconds == 0
                                         ? kYieldMicroseconds
                                         : static_cast<std::int64_t>(milliseconds) * 1000);
    } else if (const Timeline::Action* next = run->timeline.next()) {
        machine::advanceVirtualClock(next->time - machine::nowMicroseconds());
    } else {
        endIdleRun();
        return;
    }
    performDueActions();
}

bool available() {
    return true;
}

bool start(const Options& options, std::string&) {
    machine::setClockMode(machine::ClockMode::Virtual);
    run = std::make_unique<HeadlessRun>(HeadlessRun{&options, Timeline(options)});
    if (!options.frames) {
        run->timeline.closeAfterLastAction(); // a run nobody watches must end by itself
    }
    return true;
}

void finish() {
    dropRemainingActions(run->timeline, *run->options);
    run.reset();
}

Backend makeBackend() {
    Backend backend;
    backend.name = "headless";
    backend.available = available;
    backend.start = start;
    backend.finish = finish;
    backend.idle = onIdle;
    return backend;
}

} // namespace

const Backend& headlessBackend() {
    static const Backend backend = makeBackend();
    return backend;
}

} // namespace emulator
