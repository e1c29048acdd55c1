// The playfield's geometry in board units: a square with its origin at the top left and y growing
// downwards, bubbles of one size, the line bubbles rest on at the ceiling and the launcher's line.
#pragma once

constexpr float kFieldSize = 512.0f; // width and height
constexpr float kBubbleRadius = 32.0f;
// The centre line of the bubbles resting against the ceiling.
constexpr float kCeilingLine = 32.0f;
// A resting bubble whose centre lies below this line ends the game.
constexpr float kLauncherLine = 448.0f;
