/*
 * Draws one picture of three overlapping balls at whatever size is asked for and writes it out as
 * a multi-image Windows icon, a tree of theme PNGs and a set of web PNGs. Pure black is the shared
 * sign for "not part of the picture": the icon encoder turns it into mask bits, and the maskable
 * variant lets its background show there. Each size is drawn afresh rather than scaled from a
 * larger one. The three writers are independent of each other and report failure through their
 * return value.
 */
#include "Icon.h"

#include "LittleEndian.h"

#include "Bubble.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace {

constexpr int iconSizes[] = {64, 48, 32, 16};
constexpr int themeIconSizes[] = {16, 32, 48, 64, 128, 256};
constexpr Rgb kMaskableBackground = {0x1C, 0x3F, 0x7A}; // the emulator's title bar
// A maskable icon's launcher may cut it to the circle of 80 % of its side: the drawing is the
// square inside that circle.
constexpr int kMaskableSide = 512;
// Integer steps, each rounding down: 512 * 8 / 10 = 409, then 409 * 707 / 1000 = 289. The factor
// 0.707 is 1 / sqrt(2), the side of a square inside a circle of diameter 1.
constexpr int kMaskableDrawing = kMaskableSide * 8 / 10 * 707 / 1000;

// Red on top of blue and green: black outside the balls is the transparent part.
Image drawIcon(int size) {
    Image icon(size, size);
    // At size 16 the ball is 9 pixels wide, so the lower two start at x = 0 and x = 7 and overlap
    // by two columns. Later balls cover earlier ones, so the order of the calls decides which lies
    // on top.
    const int ball = size * 9 / 16;
    paintBubble(icon, 0, size - ball, ball, 1, false);
    paintBubble(icon, size - ball, size - ball, ball, 2, false);
    paintBubble(icon, (size - ball) / 2, 0, ball, 4, false);
    return icon;
}

// 6 x 6 x 6 colour cube, then greys; entry 0 is black.
std::array<Rgb, 256> iconPalette() {
    std::array<Rgb, 256> palette{};
    int n = 0;
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                palette[n++] = {static_cast<std::uint8_t>(r * 51),
                                static_cast<std::uint8_t>(g * 51),
                                static_cast<std::uint8_t>(b * 51)};
            }
        }
    }
    // The cube fills entries 0 to 215; the remaining 40 greys run from 8 to 242, so the cast to a
    // byte loses nothing.
    for (int i = 0; n < 256; ++n, ++i) {
        const auto grey = static_cast<std::uint8_t>(8 + i * 6);
        palette[n] = {grey, grey, grey};
    }
    return palette;
}

// Squared distance in RGB; on a tie the lower index wins. Pure black matches entry 0 exactly.
int nearest(const std::array<Rgb, 256>& palette, Rgb color) {
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        const int dr = palette[i].r - color.r, dg = palette[i].g - color.g,
                  db = palette[i].b - color.b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// One icon image: a BITMAPINFOHEADER of doubled height, colour table, colour rows, mask rows.
std::vector<std::uint8_t> encodeImage(const Image& icon, int bitCount) {
    const int size = icon.width();
    std::vector<std::uint8_t> out;
    putU32(out, 40);
    putU32(out, static_cast<std::uint32_t>(size));
    // The height counts the colour rows and the mask rows together, as the icon format requires.
    putU32(out, static_cast<std::uint32_t>(size * 2));
    putU16(out, 1);
    putU16(out, static_cast<std::uint32_t>(bitCount));
    putU32(out, 0);
    // Both strides are rounded up to four bytes: a 16 pixel mask row needs two bytes but takes 4,
    // and a 48 pixel one needs six but takes 8.
    const std::uint32_t colorStride = (static_cast<std::uint32_t>(size * bitCount / 8) + 3) & ~3u;
    const std::uint32_t maskStride = ((static_cast<std::uint32_t>(size) + 31) / 32) * 4;
    putU32(out, (colorStride + maskStride) * static_cast<std::uint32_t>(size));
    for (int i = 0; i < 4; ++i) {
        putU32(out, 0);
    }
    const std::array<Rgb, 256> palette = iconPalette();
    if (bitCount == 8) {
        for (const Rgb& entry : palette) {
            out.insert(out.end(), {entry.b, entry.g, entry.r, 0});
        }
    }
    // Rows are stored bottom first, in both the colour part and the mask.
    for (int y = size - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < size; ++x) {
            const Rgb p = icon.at(x, y);
            if (bitCount == 8) {
                out.push_back(static_cast<std::uint8_t>(nearest(palette, p)));
            } else {
                out.insert(out.end(), {p.b, p.g, p.r});
            }
        }
        out.resize(rowStart + colorStride, 0);
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskStride, 0);
        for (int x = 0; x < size; ++x) {
            // Tested on the drawing, not on the palette index: a nearly black ball pixel may also
            // map to entry 0 but must stay opaque. A set bit means transparent, the leftmost pixel
            // in the highest bit, so x = 10 sets 0x20 in byte 1.
            if (icon.at(x, y) == Rgb{}) {
                row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

Image maskableIcon() {
    Image icon(kMaskableSide, kMaskableSide, kMaskableBackground);
    const Image drawing = drawIcon(kMaskableDrawing);
    // (512 - 289) / 2 = 111 pixels of background to the left and above.
    const int offset = (kMaskableSide - kMaskableDrawing) / 2;
    for (int y = 0; y < drawing.height(); ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            if (!(drawing.at(x, y) == Rgb{})) {
                icon.set(offset + x, offset + y, drawing.at(x, y));
            }
        }
    }
    return icon;
}

} // namespace

bool writeProgramIcon(const std::string& path) {
    std::vector<std::vector<std::uint8_t>> images;
    std::vector<std::pair<int, int>> formats; // size, bit count
    for (int bitCount : {8, 24}) {
        for (int size : iconSizes) {
            images.push_back(encodeImage(drawIcon(size), bitCount));
            formats.emplace_back(size, bitCount);
        }
    }
    std::vector<std::uint8_t> out;
    putU16(out, 0);
    putU16(out, 1); // icon
    putU16(out, static_cast<std::uint32_t>(images.size()));
    // Image data starts after the 6 byte header and one 16 byte entry per image: with eight
    // images, at 134. The data must be appended in the same order as the entries, since each
    // offset is the sum of the sizes before it.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<std::uint8_t>(formats[i].first));
        out.push_back(static_cast<std::uint8_t>(formats[i].first));
        out.push_back(0); // 256 colours or more
        out.push_back(0);
        putU16(out, 1);
        putU16(out, static_cast<std::uint32_t>(formats[i].second));
        putU32(out, static_cast<std::uint32_t>(images[i].size()));
        putU32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images) {
        out.insert(out.end(), image.begin(), image.end());
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

bool writeThemeIcons(const std::string& folder) {
    for (int size : themeIconSizes) {
        const std::string side = std::to_string(size);
        const std::filesystem::path apps =
            std::filesystem::path(folder) / (side + "x" + side) / "apps";
        std::error_code error;
        std::filesystem::create_directories(apps, error);
        // The first failure ends the loop, and sizes already written stay on disk.
        if (error || !writeKeyedPng(drawIcon(size), (apps / "vantrel.png").string())) {
            return false;
        }
    }
    return true;
}

// The folder must already exist, as nothing here creates it. The maskable icon has no black left
// to cut out, because its background fills every pixel the balls leave free.
bool writeWebIcons(const std::string& folder) {
    const std::filesystem::path base(folder);
    return writeKeyedPng(drawIcon(32), (base / "favicon.png").string()) &&
           writeKeyedPng(drawIcon(192), (base / "icon-192.png").string()) &&
           writeKeyedPng(drawIcon(512), (base / "icon-512.png").string()) &&
           writePng(maskableIcon(), (base / "icon-maskable-512.png").string(), 1);
}
