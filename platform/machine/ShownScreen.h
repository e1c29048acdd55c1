// What a backend last showed of the screen, so that it shows again only what changed: the parts
// written since (as the screen records them) whose pixels differ from those shown.
#pragma once

#include "Screen.h"

#include <cstdint>
#include <vector>

namespace machine {

class ShownScreen {
  public:
    // The parts of screen that differ from what was shown, each cut to its rows that differ, now
    // taken as shown: all of it the first time and after a new size, nothing when nothing differs.
    const std::vector<ScreenRect>& takeChanges(const Screen& screen);
    // What is shown was lost (a new texture): the next changes are the whole screen.
    void forget() { pixels.clear(); }

  private:
    bool rowDiffers(const Screen& screen, const ScreenRect& part, int y) const;

    ScreenPixels pixels;
    int width = 0;
    std::uint64_t mark = 0;
    std::vector<ScreenRect> written;
    std::vector<ScreenRect> parts;
};

} // namespace machine
