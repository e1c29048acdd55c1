/*
 * Carries out what the timeline says is due by the machine's clock, and empties the timeline when
 * actions are left over at the end. An action holds only an index, so both functions need the same
 * options the timeline was built from.
 */
#include "TimelineActions.h"

#include "Chrome.h"
#include "Input.h"
#include "MemoryReport.h"
#include "OutputFailures.h"
#include "PngFile.h"
#include "machine/Clock.h"
#include "machine/Screen.h"

#include <cstdio>
#include <string>

namespace emulator {
namespace {

void takeScreenshot(const Screenshot& screenshot) {
    // The chrome is drawn before the file is written so that the image includes it.
    drawChrome(machine::screen());
    std::string error;
    if (!writePng(machine::screen(), screenshot.path, error)) {
        reportOutputFailure("--screenshot " + std::to_string(screenshot.frame) + ": " + error);
    }
}

} // namespace

void performDueActions(Timeline& timeline, const Options& options, void (*closeProgram)()) {
    Timeline::Action action{};
    // The clock is read again for each action, so one that falls due while another is carried out
    // is taken in the same call.
    while (timeline.takeDue(machine::nowMicroseconds(), action)) {
        switch (action.kind) {
        case Timeline::Kind::Screenshot:
            takeScreenshot(options.screenshots[action.index]);
            break;
        case Timeline::Kind::MemoryReport:
            writeMemoryReport(options.memoryReports[action.index]);
            break;
        case Timeline::Kind::Event:
            deliverEvent(options.script[action.index]);
            break;
        case Timeline::Kind::Close:
            closeProgram();
            break;
        }
    }
}

void dropRemainingActions(Timeline& timeline, const Options& options) {
    while (const Timeline::Action* next = timeline.next()) {
        if (next->kind == Timeline::Kind::Screenshot) {
            std::fprintf(stderr,
                         "emulator: --screenshot %lld: the program ended before that frame\n",
                         static_cast<long long>(options.screenshots[next->index].frame));
        }
        // Passing the action's own time as now makes it due, so each pass removes one action and
        // the loop ends.
        Timeline::Action skipped{};
        timeline.takeDue(next->time, skipped);
    }
}

} // namespace emulator
