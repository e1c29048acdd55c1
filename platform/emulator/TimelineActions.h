// Carries out the run's timeline, the same way for every backend: screenshots of the screen with
// its chrome, scripted input as the device delivers it, and the close once the frames are spent.
#pragma once

#include "Options.h"
#include "Timeline.h"

namespace emulator {

// Performs every action that is due on the clock. Each action is taken before it is performed:
// performing one may open a modal dialog whose loop idles, and so re-enters here. closeProgram is
// the backend's own way of closing.
void performDueActions(Timeline& timeline, const Options& options, void (*closeProgram)());

// The program has ended: drops what is left on the timeline, saying for each screenshot among it
// that its frame never came.
void dropRemainingActions(Timeline& timeline, const Options& options);

} // namespace emulator
