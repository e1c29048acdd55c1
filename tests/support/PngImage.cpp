#include "tests/support/PngImage.h"

#include <png.h>

namespace testing_support {

bool readPng(const std::string& path, Image& image) {
    png_image reader{};
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.c_str())) {
        return false;
    }
    reader.format = PNG_FORMAT_BGRA;
    image.width = static_cast<int>(reader.width);
    image.height = static_cast<int>(reader.height);
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    // BGRA bytes in memory are one little-endian XRGB word per pixel (alpha is opaque).
    bool read = png_image_finish_read(&reader, nullptr, image.pixels.data(), 0, nullptr) != 0;
    for (std::uint32_t& pixel : image.pixels) {
        pixel &= 0xFFFFFF;
    }
    return read;
}

} // namespace testing_support
