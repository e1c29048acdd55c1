// vantrel-level preview: the field a level gives, as the game draws it in its first frame. The
// game itself draws it: run headless on an emulated device whose only file is the level, placed
// beside the program where the game looks for it, with a screenshot of frame 0.
#pragma once

#include <iosfwd>
#include <string>

namespace level_tool {

struct PreviewRequest {
    std::string program; // the game's executable
    std::string level;
    std::string picture; // the PNG to write
    std::string screen;  // WIDTHxHEIGHT, or empty for the emulator's default
};

// Returns the exit code: 0 when the picture is written; 1 when the game's run did not write it;
// 2 when the level cannot be read, the picture would replace it, the game cannot be started, or
// the game refuses the screen size.
int previewLevel(const PreviewRequest& request, std::ostream& err);

} // namespace level_tool
