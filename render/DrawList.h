// The frame's table of blits: filled by the Scene and the Viewport, then performed in order into
// the back buffer, so the table's order is the picture's stacking order.
#pragma once

#include <ddraw.h>

struct DrawEntry {
    RECT source;      // on the sprite surface
    RECT destination; // relative to the board square's top-left corner
};

class DrawList {
  public:
    static constexpr int kCapacity = 100;

    DrawList() : count(0) {}

    void clear() { count = 0; }
    // Appends a copy of both rectangles. A full table ignores further entries: what is already
    // queued (background first, then the bubbles in order) keeps its place and the table is never
    // written past its end.
    void add(const RECT& source, const RECT& destination);
    // Fills the back buffer with black, then blits every entry from the sprite surface with its
    // colour key, each destination moved by the offsets. Does nothing without a back buffer.
    void blit(IDirectDrawSurface* spriteSurface, IDirectDrawSurface* backBuffer, int xOffset,
              int yOffset) const;

    int size() const { return count; }
    bool full() const { return count >= kCapacity; }
    const DrawEntry& entry(int index) const { return entries[index]; }

  private:
    DrawEntry entries[kCapacity];
    int count;
};

// The program's one table, in static storage.
extern DrawList drawList;
