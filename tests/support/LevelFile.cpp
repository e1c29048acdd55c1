/*
 * Lays out level text as lines of bubbles and encodes text as UTF-16LE, low byte first.
 */
#include "tests/support/LevelFile.h"

namespace testing_support {

std::string utf16le(std::u16string_view text) {
    std::string bytes;
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::string utf16le(std::string_view text) {
    std::string bytes;
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

std::string denseLevel(int rows, const std::function<int()>& colour) {
    std::string level;
    for (int row = 0; row < rows; ++row) {
        // Even rows hold 8 bubbles at x 32 to 480, odd rows 7 at 64 to 448, so each row sits half
        // a bubble across from the last.
        for (int x = row % 2 == 0 ? 32 : 64; x <= 480; x += 64) {
            level += "b " + std::to_string(x) + " " + std::to_string(32 + row * 56) + " " +
                     std::to_string(colour()) + "\r\n";
        }
    }
    return level;
}

} // namespace testing_support
