// Level fixtures for the tool's tests: a temporary folder to write them in, as raw bytes or as
// the game's UTF-16LE text (written here, not by the tool under test).
#pragma once

#include "tests/support/TemporaryFolder.h"

#include <fstream>
#include <string>

namespace level_tool_test {

inline std::string utf16le(const std::u16string& text) {
    std::string bytes;
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

class Fixtures {
  public:
    // Writes bytes as the file name in the folder; returns its path.
    std::string write(const std::string& name, const std::string& bytes) const {
        std::string path = (folder.path / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string writeLevel(const std::string& name, const std::u16string& text) const {
        return write(name, utf16le(text));
    }
    std::string path(const std::string& name) const { return (folder.path / name).string(); }

  private:
    testing_support::TemporaryFolder folder;
};

} // namespace level_tool_test
