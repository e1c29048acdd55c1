/*
 * Checks that the bench rig draws the same picture as the real program. The program runs headless
 * through the shell and leaves a PNG in a temporary folder, while the rig runs in this process and
 * leaves its picture in the global machine::screen(). Both are then compared pixel by pixel inside
 * screenRect. Failures travel upwards as text, where an empty string means agreement, and are
 * printed once at the top.
 */
#include "bench/ProgramPicture.h"

#include "app/ShellState.h"
#include "machine/Screen.h"
#include "tests/support/TemporaryFolder.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

bool programScreenshot(const ScreenSize& screen, const std::string& options, int frame,
                       testing_support::Image& image, std::string& problem) {
    // The optional lets the constructor's exception be caught here while the folder object itself
    // outlives the try block, until the PNG has been read.
    std::optional<testing_support::TemporaryFolder> folder;
    try {
        folder.emplace();
    } catch (const std::runtime_error& error) {
        problem = error.what();
        return false;
    }
    const std::string shot = folder->file("frame.png");
    // One frame more is run than the number being shot: frame 30 gives --frames 31 --screenshot
    // 30.
    const std::string command = std::string(VANTREL_PROGRAM_COMMAND) + " --headless --screen " +
                                sizeName(screen) + " " + options + " --frames " +
                                std::to_string(frame + 1) + " --screenshot " +
                                std::to_string(frame) + ":'" + shot + "' >/dev/null";
    const bool ran = std::system(command.c_str()) == 0;
    const bool read = ran && testing_support::readPng(shot, image);
    if (!read) {
        problem = "the program's screenshot could not be taken: " + command;
    }
    return read;
}

int clientPixelsDiffering(const testing_support::Image& screenshot) {
    const machine::Screen& shown = machine::screen();
    // The loops index both pictures with the same coordinates, so unequal sizes must stop here.
    if (screenshot.width != shown.width || screenshot.height != shown.height) {
        return -1;
    }
    int differing = 0;
    for (int y = screenRect.top; y < screenRect.bottom; ++y) {
        for (int x = screenRect.left; x < screenRect.right; ++x) {
            // Only the low 24 bits are compared; the top byte is masked off.
            const std::uint32_t ours =
                shown.pixels[static_cast<std::size_t>(y) * shown.width + x] & 0xFFFFFF;
            differing += ours != screenshot.at(x, y);
        }
    }
    return differing;
}

std::string differenceFromProgram(FrameRig& rig, const ScreenSize& screen) {
    if (rig.framesRun() != 0) {
        return "the rig has run frames already";
    }
    testing_support::Image program;
    std::string problem;
    if (!programScreenshot(screen, std::string("--tilt ") + kRigTiltOption, kPictureFrame, program,
                           problem)) {
        return problem;
    }
    // This must finish before the comparison, which reads whatever the global screen holds at that
    // moment.
    while (rig.framesRun() < kPictureFrame) {
        rig.runFrame();
    }
    const int differing = clientPixelsDiffering(program);
    if (differing < 0) {
        return "the screenshot's size differs from the rig's screen";
    }
    if (differing != 0) {
        return std::to_string(differing) + " client pixels differ from the program's frame " +
               std::to_string(kPictureFrame);
    }
    return "";
}

bool rigIsTheRealGame(const ScreenSize& screen) {
    FrameRig rig(screen.width, screen.height);
    std::string problem = rig.problem();
    // A rig that reports a problem is never run or compared; its own message is printed instead.
    if (problem.empty()) {
        problem = differenceFromProgram(rig, screen);
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "bench: %s at %s: %s\n", "not the real picture",
                     sizeName(screen).c_str(), problem.c_str());
        return false;
    }
    return true;
}
