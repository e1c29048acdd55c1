// Any bytes as a level file for vantrel-level check: the report on what a level maker hands it is
// written whole, and its exit code agrees with the board the game would fill.
#include "game/Board.h"
#include "tools/level/Check.h"
#include "tools/level/LevelFile.h"

#include <cstddef>
#include <cstdint>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    level_tool::LevelFile file;
    file.bytes.assign(reinterpret_cast<const char*>(data), size);
    if (!level_tool::layOutText(file)) {
        return 0;
    }
    std::ostringstream report;
    int exitCode = level_tool::reportLevel("fuzz", file, report);

    Board board;
    board.parseLevel(file.text.get());
    if (exitCode != (board.bubbleCount() == 0 ? 1 : 0) || report.str().empty()) {
        __builtin_trap();
    }
    return 0;
}
