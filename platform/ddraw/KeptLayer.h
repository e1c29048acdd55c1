// A back buffer's frames mostly repeat their first draws (the fill, the background, the board)
// and differ only in the last few (what moves). Once the same leading draws have come twice in a
// row, their composition is kept in the surface's own pixels, under the pending fill that covers
// them, and later frames copy it instead of composing those draws again.
#pragma once

#include "PendingDraw.h"

#include <cstddef>
#include <vector>

namespace ddraw {

class KeptLayer {
  public:
    // For a composition of draws over region (in the surface's coordinates): the own pixels hold
    // the first `reused` draws composed there; compose draws reused..toKeep-1 into them first
    // when toKeep is larger.
    struct Plan {
        std::size_t reused = 0;
        std::size_t toKeep = 0;
    };
    Plan plan(const std::vector<PendingDraw>& draws, const RECT& region);
    // The own pixels now hold the first count draws of the last plan over its region.
    void kept(std::size_t count) { keptCount = count; }
    // The own pixels were written otherwise.
    void forget() { keptCount = 0; }

  private:
    std::vector<PendingDraw> previous;
    RECT previousRegion{};
    std::size_t previousCommon = 0;
    std::size_t keptCount = 0;
};

} // namespace ddraw
