#include "Bubble.h"

#include <algorithm>
#include <cmath>

namespace {

const BubbleStyle styles[8] = {
    {{74, 74, 80}, Mark::Ring, false},           {{36, 86, 232}, Mark::Dot, false},
    {{44, 184, 60}, Mark::Plus, true},           {{40, 206, 222}, Mark::Cross, true},
    {{222, 40, 40}, Mark::HorizontalBar, false}, {{172, 70, 224}, Mark::Triangle, false},
    {{242, 214, 40}, Mark::VerticalBar, true},   {{214, 214, 220}, Mark::Diamond, true},
};

constexpr Rgb kLightMark = {250, 250, 250};
constexpr Rgb kDarkMark = {28, 28, 32};

// At 8 pixels a drawn shape blurs into a blob, so the marks are set pixel by pixel there.
const char* const smallMarks[9][8] = {
    {},
    {"........", "........", "..####..", "..#..#..", "..#..#..", "..####..", "........",
     "........"},
    {"........", "........", "........", "...##...", "...##...", "........", "........",
     "........"},
    {"........", "...##...", "...##...", ".######.", ".######.", "...##...", "...##...",
     "........"},
    {"........", "........", "..#..#..", "...##...", "...##...", "..#..#..", "........",
     "........"},
    {"........", "........", "........", ".######.", ".######.", "........", "........",
     "........"},
    {"........", "........", "...##...", "..####..", ".######.", "........", "........",
     "........"},
    {"........", "...##...", "...##...", "...##...", "...##...", "...##...", "...##...",
     "........"},
    {"........", "...##...", "..#..#..", ".#....#.", ".#....#.", "..#..#..", "...##...",
     "........"},
};

// Whether (u, v), in ball radii from the centre (v down), is on the mark.
bool onMark(Mark mark, double u, double v) {
    const double r = std::sqrt(u * u + v * v);
    const double stroke = 0.13; // half the width of a line
    const double reach = 0.52;  // half the length of a line
    switch (mark) {
    case Mark::None:
        return false;
    case Mark::Ring:
        return r > 0.34 && r < 0.58;
    case Mark::Dot:
        return r < 0.26;
    case Mark::Plus:
        return (std::abs(u) < stroke && std::abs(v) < reach) ||
               (std::abs(v) < stroke && std::abs(u) < reach);
    case Mark::Cross: {
        const double a = (u + v) / std::sqrt(2.0);
        const double b = (u - v) / std::sqrt(2.0);
        return (std::abs(a) < stroke && std::abs(b) < reach) ||
               (std::abs(b) < stroke && std::abs(a) < reach);
    }
    case Mark::HorizontalBar:
        return std::abs(v) < stroke * 1.3 && std::abs(u) < reach + 0.06;
    case Mark::VerticalBar:
        return std::abs(u) < stroke * 1.3 && std::abs(v) < reach + 0.06;
    case Mark::Triangle: {
        // Pointing up: apex at v = -0.5, base at v = 0.38.
        const double top = -0.5;
        const double base = 0.38;
        const double halfBase = 0.52;
        const double t = (v - top) / (base - top);
        return v > top && v < base && std::abs(u) < t * halfBase;
    }
    case Mark::Diamond: {
        const double d = std::abs(u) + std::abs(v);
        return d > 0.36 && d < 0.62;
    }
    }
    return false;
}

struct Shade {
    double r = 0;
    double g = 0;
    double b = 0;
};

// Lambert light from the upper left, a soft rim and a sharp highlight of the given strength
// (none on the marks, which must keep their contrast).
Shade shadeAt(Rgb base, double u, double v, double gloss) {
    const double z = std::sqrt(std::max(0.0, 1.0 - u * u - v * v));
    const double lx = -0.55, ly = -0.62, lz = 0.56;
    const double length = std::sqrt(lx * lx + ly * ly + lz * lz);
    const double diffuse = std::max(0.0, (u * lx + v * ly + z * lz) / length);
    // Half vector between the light and the viewer (0, 0, 1).
    const double hx = lx / length, hy = ly / length, hz = lz / length + 1.0;
    const double hLength = std::sqrt(hx * hx + hy * hy + hz * hz);
    const double specular =
        gloss * std::pow(std::max(0.0, (u * hx + v * hy + z * hz) / hLength), 48.0);
    const double light = 0.36 + 0.78 * diffuse;
    const double rim = 0.75 + 0.25 * z;
    auto channel = [&](std::uint8_t c) {
        return std::min(255.0, c * light * rim + 235.0 * specular);
    };
    return {channel(base.r), channel(base.g), channel(base.b)};
}

std::uint8_t toByte(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

const BubbleStyle& bubbleStyle(int colorIndex) {
    return styles[colorIndex & 7];
}

void paintBubble(Image& image, int left, int top, int size, int colorIndex, bool withMark) {
    const BubbleStyle& style = bubbleStyle(colorIndex);
    const Mark mark = withMark ? style.mark : Mark::None;
    const Rgb markColor = style.darkMark ? kDarkMark : kLightMark;
    const bool pixelMarks = size == 8 && mark != Mark::None;
    const double radius = size / 2.0 - 0.2;
    const double centre = size / 2.0;
    constexpr int samples = 6;
    // A highlight as large as the mark would hide it on the smallest bubbles.
    const double gloss = size <= 16 ? 0.5 : 1.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool markPixel = pixelMarks && smallMarks[static_cast<int>(mark)][y][x] == '#';
            Shade sum;
            int covered = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const double u = (x + (sx + 0.5) / samples - centre) / radius;
                    const double v = (y + (sy + 0.5) / samples - centre) / radius;
                    if (u * u + v * v > 1.0) {
                        continue;
                    }
                    const bool marked = pixelMarks ? markPixel : onMark(mark, u, v);
                    const Shade s =
                        shadeAt(marked ? markColor : style.color, u, v, marked ? 0.0 : gloss);
                    sum.r += s.r;
                    sum.g += s.g;
                    sum.b += s.b;
                    ++covered;
                }
            }
            // Barely touched edge pixels stay black (transparent) instead of a dark speck.
            if (covered * 4 < samples * samples) {
                continue;
            }
            const double n = samples * samples;
            Rgb out = {toByte(sum.r / n), toByte(sum.g / n), toByte(sum.b / n)};
            if (out == Rgb{}) {
                out.r = out.g = out.b = 1; // black would be cut out by the colour key
            }
            image.set(left + x, top + y, out);
        }
    }
}
