// Shorthands for scenarios of the game program: run it headless with a script, and read the
// frames it presented from the trace.
#pragma once

#include "tests/support/ProgramRun.h"

namespace scenario {

using testing_support::callsOf;
using testing_support::fieldOf;
using testing_support::Image;
using testing_support::linesOf;
using testing_support::Outcome;
using testing_support::readPng;
using testing_support::runTraced;
using testing_support::TemporaryFolder;
using testing_support::timeOf;

// vantrel --headless --script <script> <arguments...>
Outcome play(const TemporaryFolder& folder, const std::string& script,
             std::vector<std::string> arguments = {});

// A device root (inside folder) whose only file is Level-0.txt beside the program, the ASCII
// level as UTF-16LE; pass it with --device-root.
std::string deviceRootWithLevel(const TemporaryFolder& folder, const std::string& level);

// Times (virtual ms) of the frames put on screen: the blits onto a primary surface.
std::vector<std::int64_t> presentTimes(const Outcome& run);
// The last present's blit line ("" when none).
std::string lastPresent(const Outcome& run);
// The frame interval's start times from..to (both included), in 40 ms steps.
std::vector<std::int64_t> frameTimesBetween(std::int64_t firstFrame, std::int64_t lastFrame);
// The blits of one frame (counted from 0 by presents) from the sprite surface, as trace lines.
std::vector<std::string> spriteBlits(const Outcome& run, std::size_t frame);
// A frame's sprite blits as "destination from source", without their times.
std::vector<std::string> spritesOf(const Outcome& run, std::size_t frame);
// The destination of a frame's background blit, the first one: the board square.
std::string boardRectangle(const Outcome& run, std::size_t frame);
// The destinations of a frame's aim marks.
std::vector<std::string> aimMarks(const Outcome& run, std::size_t frame);

} // namespace scenario
