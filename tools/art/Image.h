// An RGB picture in memory, and the file formats the art tool writes it in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

inline bool operator==(Rgb a, Rgb b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class Image {
  public:
    Image(int width, int height, Rgb fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const { return pixels[index(x, y)]; }
    void set(int x, int y, Rgb color);
    // Fills x0..x1, y0..y1 (inclusive), cut to the image.
    void fill(int x0, int y0, int x1, int y1, Rgb color);

  private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

    int width_;
    int height_;
    std::vector<Rgb> pixels;
};

// A 24-bit bottom-up BMP file without a colour table.
bool writeBmp(const Image& image, const std::string& path);
// A PNG for looking at the art, scaled up by an integer factor.
bool writePng(const Image& image, const std::string& path, int zoom);
// A PNG with an alpha channel in which black is transparent, as the colour key and the icon's
// mask make it.
bool writeKeyedPng(const Image& image, const std::string& path);
