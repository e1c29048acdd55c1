// Screenshots read back as XRGB words, for the scenarios and the benchmarks' picture checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // XRGB
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
// False when the file is not a readable PNG.
bool readPng(const std::string& path, Image& image);

} // namespace testing_support
