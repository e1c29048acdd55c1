// Glossy shaded balls on pure black, one per colour index, each with its own shape mark so that
// players who cannot tell the colours apart can still tell the bubbles apart.
#pragma once

#include "Image.h"

enum class Mark { None, Ring, Dot, Plus, Cross, HorizontalBar, Triangle, VerticalBar, Diamond };

struct BubbleStyle {
    Rgb color;
    Mark mark;
    bool darkMark; // dark mark on a light ball, light mark on a dark one
};

// The eight colours in colour-index order: dark grey, blue, green, cyan, red, purple, yellow,
// light grey.
const BubbleStyle& bubbleStyle(int colorIndex);

// Draws the ball of colorIndex into the size x size cell at (left, top); the cell's corners stay
// pure black. withMark false draws the plain ball (for the icon).
void paintBubble(Image& image, int left, int top, int size, int colorIndex, bool withMark = true);
