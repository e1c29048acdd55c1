// Where the emulated screen sits in the host window: the largest whole multiple of its size that
// fits (or shrunk with its aspect kept when even one does not), centred, bars around it. Also maps
// window points back onto screen pixels.
#pragma once

namespace emulator::sdl {

struct Placement {
    int x, y, width, height; // in window pixels
};

// The screen (screenWidth x screenHeight) fitted into a window of windowWidth x windowHeight.
// Sizes of 0 or less give an empty placement.
Placement fitScreen(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

// The screen pixel under a window point, false when the point lies on a bar or off the window.
bool windowToScreen(const Placement& placement, int screenWidth, int screenHeight, int windowX,
                    int windowY, int* screenX, int* screenY);

} // namespace emulator::sdl
