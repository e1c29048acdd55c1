// A finger on the page's playfield. It may become a drag, which aims as the desktop's mouse tilt
// does, or stay a tap, which the program must see as one button-down; so a touch that starts on the
// playfield is held back until it is known to be one or the other. Touches elsewhere (the bars, a
// menu, a dialog) tap at once.
#pragma once

namespace emulator::web {

class TouchAim {
  public:
    // A finger moving further than this from where it came down (screen pixels) drags.
    explicit TouchAim(int dragPixels) : dragPixels(dragPixels) {}

    // False when the touch is not held back: the caller taps at (x, y) now.
    bool press(int x, int y, bool onPlayfield);
    void move(int x, int y);
    // True when the touch was a tap: the caller taps at *x, *y, where it came down.
    bool release(bool cancelled, int* x, int* y);

    bool dragging() const { return down && dragged; }
    // Where the dragging finger is (screen pixels).
    int fingerX() const { return lastX; }
    int fingerY() const { return lastY; }

  private:
    int dragPixels;
    bool down = false;
    bool dragged = false;
    int startX = 0, startY = 0;
    int lastX = 0, lastY = 0;
};

} // namespace emulator::web
