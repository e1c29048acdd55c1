#include "PngFile.h"

#include "machine/WholeFile.h"

#include <png.h>

#include <csetjmp>
#include <string>
#include <vector>

namespace emulator {
namespace {

// libpng's own handlers print; the caller says what went wrong, once.
void jumpBackQuietly(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {
}

void appendToImage(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

void flushNothing(png_structp) {
}

// The screen as the bytes of a PNG file; false when libpng could not make them.
bool encodePng(const machine::Screen& screen, std::string& image) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBackQuietly, ignoreWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(static_cast<std::size_t>(screen.width) * 3);
    volatile bool encoded = false;
    // libpng reports its failures by longjmp; nothing with a destructor is created below it.
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &image, appendToImage, flushNothing);
        png_set_IHDR(png, info, static_cast<png_uint_32>(screen.width),
                     static_cast<png_uint_32>(screen.height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < screen.height; ++y) {
            const std::uint32_t* pixel = &screen.pixels[static_cast<std::size_t>(y) * screen.width];
            for (int x = 0; x < screen.width; ++x) {
                row[3 * x] = static_cast<png_byte>(pixel[x] >> 16);
                row[3 * x + 1] = static_cast<png_byte>(pixel[x] >> 8);
                row[3 * x + 2] = static_cast<png_byte>(pixel[x]);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        encoded = true;
    }
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return encoded;
}

} // namespace

// Made whole in memory first, so that the file is written whole or not at all.
bool writePng(const machine::Screen& screen, const std::string& path, std::string& error) {
    std::string image;
    if (!encodePng(screen, image)) {
        error = "cannot make the image '" + path + "'";
        return false;
    }
    if (!machine::writeWholeFile(path, image, error)) {
        error = "cannot write the image '" + path + "': " + error;
        return false;
    }
    return true;
}

} // namespace emulator
