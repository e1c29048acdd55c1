/*
 * Keeps pixels row by row from the top and turns them into files. The BMP is assembled by hand,
 * bottom row first and in blue, green, red order, while both PNG writers share one function that
 * fills a top-down buffer and hands it to libpng.
 */
#include "Image.h"

#include "LittleEndian.h"

#include <png.h>

#include <fstream>

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels(static_cast<std::size_t>(width) * height, fill) {
}

// Coordinates outside the image are ignored, and fill relies on this for its cutting. Reading
// through at has no such check.
void Image::set(int x, int y, Rgb color) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        pixels[index(x, y)] = color;
    }
}

void Image::fill(int x0, int y0, int x1, int y1, Rgb color) {
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            set(x, y, color);
        }
    }
}

bool writeBmp(const Image& image, const std::string& path) {
    // Rows are padded to a multiple of four bytes: a 511-pixel row needs 1533 and gets 1536, so
    // three zero bytes end it.
    const std::uint32_t stride = (static_cast<std::uint32_t>(image.width()) * 3 + 3) & ~3u;
    const std::uint32_t bitsSize = stride * static_cast<std::uint32_t>(image.height());
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    putU32(out, 14 + 40 + bitsSize);
    putU32(out, 0);
    putU32(out, 14 + 40);
    putU32(out, 40);
    putU32(out, static_cast<std::uint32_t>(image.width()));
    putU32(out, static_cast<std::uint32_t>(image.height()));
    putU16(out, 1);
    putU16(out, 24);
    putU32(out, 0); // uncompressed
    putU32(out, bitsSize);
    putU32(out, 2835); // 72 dots per inch
    putU32(out, 2835);
    putU32(out, 0);
    putU32(out, 0);
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const Rgb p = image.at(x, y);
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        out.resize(out.size() + (stride - static_cast<std::uint32_t>(image.width()) * 3), 0);
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

namespace {

// Black pixels become transparent when keyed: the art's colour key, like the icon's mask.
bool writeScaledPng(const Image& image, const std::string& path, int zoom, bool keyed) {
    png_image png = {};
    // libpng refuses the write if this does not match the version it expects.
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width() * zoom);
    png.height = static_cast<png_uint_32>(image.height() * zoom);
    png.format = keyed ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    const std::size_t channels = keyed ? 4 : 3;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(png.width) * png.height * channels);
    for (png_uint_32 y = 0; y < png.height; ++y) {
        for (png_uint_32 x = 0; x < png.width; ++x) {
            // Integer division repeats each source pixel zoom times across and down: at zoom 8,
            // columns 0 to 7 all read source column 0. zoom must be at least 1.
            const Rgb p = image.at(static_cast<int>(x) / zoom, static_cast<int>(y) / zoom);
            std::uint8_t* out = &rows[(static_cast<std::size_t>(y) * png.width + x) * channels];
            out[0] = p.r;
            out[1] = p.g;
            out[2] = p.b;
            if (keyed) {
                out[3] = p == Rgb{} ? 0 : 255;
            }
        }
    }
    // The row stride of 0 tells libpng that rows follow each other without padding, as the index
    // into rows lays them out.
    return png_image_write_to_file(&png, path.c_str(), 0, rows.data(), 0, nullptr) != 0;
}

} // namespace

bool writePng(const Image& image, const std::string& path, int zoom) {
    return writeScaledPng(image, path, zoom, false);
}

bool writeKeyedPng(const Image& image, const std::string& path) {
    return writeScaledPng(image, path, 1, true);
}
