/*
 * Turns the bytes of a level file into the zero-ended 16-bit text that the parser takes. Reading
 * fills the bytes and layOutText then copies them into a fresh buffer, a step that also works
 * alone on bytes already in memory.
 */
#include "tools/level/LevelFile.h"

#include "level/LevelLoader.h"
#include "tools/level/Files.h"

#include <cstring>

namespace level_tool {

bool layOutText(LevelFile& file) {
    // Checked before the size is narrowed to 32 bits below.
    if (file.bytes.size() > kLargestLevelFile) {
        return false;
    }
    file.text = newLevelText(static_cast<std::uint32_t>(file.bytes.size()));
    if (file.text == nullptr) {
        return false;
    }
    // A plain copy without decoding: 5 bytes reach into 3 units, the last one only half filled.
    std::memcpy(file.text.get(), file.bytes.data(), file.bytes.size());
    return true;
}

namespace {

bool readLevelFile(const std::string& path, LevelFile& file, std::string& error) {
    switch (readFile(path, kLargestLevelFile, file.bytes, error, Source::Level)) {
    case ReadResult::Failed:
        return false;
    case ReadResult::TooLarge:
        // The error already holds the size in words, so the limit is appended to it.
        error += ": the game reads no level file larger than " + std::to_string(kLargestLevelFile) +
                 " bytes (it starts with an empty field)";
        return false;
    case ReadResult::Read:
        break;
    }
    if (!layOutText(file)) {
        error = "no memory for it";
        return false;
    }
    return true;
}

} // namespace

bool readLevelFile(const std::string& path, LevelFile& file, std::ostream& err) {
    std::string error;
    if (!readLevelFile(path, file, error)) {
        err << "vantrel-level: " << path << ": cannot be read: " << error << '\n';
        return false;
    }
    return true;
}

} // namespace level_tool
