/*
 * Tells 8-bit text from a level by looking for a zero byte, and confirms a level by letting the
 * game's own Board parse it.
 */
#include "tools/level/TextForm.h"

#include "game/Board.h"
#include "tools/level/LevelFile.h"

namespace level_tool {

bool isEightBitText(std::string_view bytes) {
    return !bytes.empty() && bytes.find('\0') == std::string_view::npos;
}

bool isLevelForm(std::string_view bytes) {
    LevelFile file;
    file.bytes = bytes;
    // The order matters: layOutText sees only an even number of bytes, and parseLevel only a
    // successful layout.
    if (bytes.size() % 2 != 0 || isEightBitText(bytes) || !layOutText(file)) {
        return false;
    }
    Board board;
    board.parseLevel(file.text.get());
    return board.bubbleCount() > 0;
}

std::string convertItFirst(const std::string& path) {
    return "UTF-8 or ASCII text, not a level in the game's form (it has no zero byte, which "
           "every level with a bubble has): convert it first: vantrel-level convert " +
           path + " OUT";
}

} // namespace level_tool
