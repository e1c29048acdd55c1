// A display connection that breaks (the display server ends, or the window is killed from
// outside) cannot be mended. The window system's own answer is to exit(), and the teardown that
// exit() runs talks to the dead connection again, where it can hang for good. Instead the run ends
// at once, without any teardown that touches the window system.
#pragma once

namespace emulator::sdl {

// The exit code of a run whose display was lost.
constexpr int kDisplayLostExit = 1;

// From now on a broken connection to the X display that SDL opened calls lost (which must not
// touch the window system; it is given the display's name) and then ends the process with
// kDisplayLostExit. Does nothing on other video drivers.
void endRunWhenDisplayIsLost(void (*lost)(const char* displayName));

} // namespace emulator::sdl
