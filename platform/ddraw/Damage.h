// A back buffer's frames mostly repeat their draws (the clear, the background, the board) and
// differ only in a few (what moves). A frame composed straight onto the screen is composed again
// only where it can differ from the last one composed there: where a draw differs from the one it
// replaces, and where anything else wrote the screen since.
#pragma once

#include "Blit.h"
#include "PendingDraw.h"

#include "machine/Screen.h"

#include <cstdint>
#include <vector>

namespace ddraw {

class Damage {
  public:
    // The parts of area (on the screen, the draws moved by (dx, dy)) where the draws can make a
    // picture other than the one there now; all of area when that is not known.
    const std::vector<RECT>& partsToCompose(const std::vector<PendingDraw>& draws, const RECT& area,
                                            int dx, int dy);
    // The draws were composed over those parts: the screen is told, and now holds them.
    void composed(const std::vector<PendingDraw>& draws);

  private:
    void add(const RECT& part);
    void addDiffering(const std::vector<PendingDraw>& draws);

    std::vector<PendingDraw> previous;
    bool known = false;
    RECT previousArea{};
    int previousDx = 0;
    int previousDy = 0;
    std::uint64_t screenMark = 0; // the screen's change count after the last composition
    std::vector<RECT> parts;
    std::vector<machine::ScreenRect> written; // working memory: the screen's other changes
};

} // namespace ddraw
