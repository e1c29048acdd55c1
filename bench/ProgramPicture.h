// The check a frame benchmark makes before it times anything: the rig's screen after some frames
// is the picture the real program shows after the same frames (the headless program's
// screenshot, client area only: the rig draws no chrome).
#pragma once

#include "bench/FrameRig.h"
#include "tests/support/PngImage.h"

#include <string>

// The frame both pictures are taken after.
constexpr int kPictureFrame = 30;

// Runs rig (fresh, no frames run yet) to kPictureFrame and compares; empty when the two agree,
// otherwise what differs.
std::string differenceFromProgram(FrameRig& rig, const ScreenSize& screen);

// The headless program's screenshot after frame, run at this screen size with these further
// options (shell-quoted); false with the reason when it cannot be had.
bool programScreenshot(const ScreenSize& screen, const std::string& options, int frame,
                       testing_support::Image& image, std::string& problem);
// How many client pixels of the rig's screen now differ from the screenshot; -1 when their sizes
// differ.
int clientPixelsDiffering(const testing_support::Image& screenshot);

// The rig's problem, or its picture's difference from the program's; printed and non-zero exit
// for the benchmark programs.
bool rigIsTheRealGame(const ScreenSize& screen);
