// A back buffer's frames mostly repeat their first draws (the fill, the background, the board)
// and differ only in the last few (what moves). Once three frames running have begun with the
// same draws, their composition is kept in the surface's own pixels, under the pending fill that
// covers them, for the rows where those draws lie over one another; later frames copy those rows
// instead of composing them again. Three, not two: making a layer costs one copy more, which
// leading draws that keep changing would pay every frame.
#pragma once

#include "PendingDraw.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ddraw {

class KeptLayer {
  public:
    // How to compose a frame's draws over region (in the surface's coordinates): the own pixels
    // hold the first `reused` draws composed over rows(); when toKeep is larger, the first toKeep
    // draws are worth keeping instead (keepLayer composes them over newly chosen rows).
    struct Plan {
        std::size_t reused = 0;
        std::size_t toKeep = 0;
    };
    // Remembers the frame's draws and region, to compare the next frame's with.
    Plan beginFrame(const std::vector<PendingDraw>& draws, const RECT& region);
    // The rows of region (its whole width) from the first to the last where the draws after the
    // clear (draws 1..count-1) write a quarter of the row's pixels or more a second time; empty
    // when there are none, or more than a layer may hold.
    RECT overdrawnRows(const std::vector<PendingDraw>& draws, std::size_t count,
                       const RECT& region);
    // The own pixels now hold the first count draws of the frame begun last, over rows.
    void nowHolds(std::size_t count, const RECT& rows) {
        keptCount = count;
        keptRows = rows;
    }
    const RECT& rows() const { return keptRows; }
    // The own pixels were written otherwise.
    void forget() { keptCount = 0; }

  private:
    std::vector<PendingDraw> previous;
    RECT previousRegion{};
    std::size_t previousCommon = 0;
    std::size_t keptCount = 0;
    RECT keptRows{};
    std::vector<std::int64_t> drawnPerRow; // working memory of overdrawnRows
};

} // namespace ddraw
