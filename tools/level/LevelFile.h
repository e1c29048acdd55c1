// A level file read as the game reads it: its bytes laid out as the 16-bit text the game parses.
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

namespace level_tool {

struct LevelFile {
    std::string bytes;
    std::unique_ptr<char16_t[]> text; // the bytes as raw UTF-16LE units, then at least one zero
    // The units the bytes fill, a stray last byte counting as one.
    std::size_t units() const { return (bytes.size() + 1) / 2; }
};

// Lays file.bytes out as the game's text; false when they are more than the game reads, or when
// there is no memory for them.
bool layOutText(LevelFile& file);
// False, having said why on err ("vantrel-level: PATH: cannot be read: ..."), for a file the game
// could not read either: one that cannot be read at all, or one above the largest level file,
// which the game takes for a missing one.
bool readLevelFile(const std::string& path, LevelFile& file, std::ostream& err);

} // namespace level_tool
