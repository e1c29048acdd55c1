#include "PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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

} // namespace

bool writePng(const machine::Screen& screen, const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBackQuietly, ignoreWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(static_cast<std::size_t>(screen.width) * 3);
    volatile bool written = false;
    // libpng reports its failures by longjmp; nothing with a destructor is created below it.
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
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
        // libpng's own flush ignores a failed write; the stream remembers it.
        written = std::ferror(file) == 0;
    }
    // A write that failed inside libpng left its reason in errno.
    int reason = written ? 0 : errno;
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    if (std::fclose(file) != 0 && written) {
        written = false;
        reason = errno;
    }
    if (!written) {
        error = "cannot write the image '" + path + "'" +
                (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string());
    }
    return written;
}

} // namespace emulator
