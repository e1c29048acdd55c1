#include "Blit.h"

#include <algorithm>
#include <vector>

namespace ddraw {
namespace {

constexpr std::uint32_t colorBits = 0x00FFFFFF;

// Source index for each destination position from..to-1 of a span of destinationLength mapped
// onto sourceLength: floor(((2i + 1) * sourceLength) / (2 * destinationLength)), stepped
// incrementally so the loop needs no division.
// Positions are 64-bit: a clipped destination may span more than the 32-bit range.
void sampleIndices(std::vector<int>& indices, std::int64_t from, std::int64_t to,
                   std::int64_t destinationLength, int sourceStart, std::int64_t sourceLength) {
    indices.resize(static_cast<std::size_t>(to - from));
    const std::int64_t denominator = 2 * destinationLength;
    const std::int64_t step = 2 * sourceLength;
    // from < 2^33 and sourceLength < 2^15 here, so the product stays far inside 64 bits.
    const std::int64_t first = (2 * from + 1) * sourceLength;
    std::int64_t whole = first / denominator;
    std::int64_t remainder = first % denominator;
    const std::int64_t wholeStep = step / denominator;
    const std::int64_t remainderStep = step % denominator;
    for (int& index : indices) {
        index = sourceStart + static_cast<int>(whole);
        whole += wholeStep;
        remainder += remainderStep;
        if (remainder >= denominator) {
            remainder -= denominator;
            ++whole;
        }
    }
}

std::uint32_t* rowOf(const PixelBuffer& buffer, int y) {
    return buffer.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(buffer.pitch);
}

} // namespace

void fillRect(const PixelBuffer& target, const RECT& area, std::uint32_t color) {
    for (int y = area.top; y < area.bottom; ++y) {
        std::uint32_t* row = rowOf(target, y);
        std::fill(row + area.left, row + area.right, color);
    }
}

void stretchCopy(const PixelBuffer& target, const RECT& destination, const RECT& clip,
                 const PixelBuffer& source, const RECT& sourceRect, const DDCOLORKEY* key) {
    const std::int64_t left = destination.left;
    const std::int64_t top = destination.top;
    const std::int64_t destinationWidth = destination.right - left;
    const std::int64_t destinationHeight = destination.bottom - top;
    const int sourceWidth = sourceRect.right - sourceRect.left;
    const int sourceHeight = sourceRect.bottom - sourceRect.top;
    if (clip.left >= clip.right || clip.top >= clip.bottom || destinationWidth <= 0 ||
        destinationHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0) {
        return;
    }
    static thread_local std::vector<int> columns;
    static thread_local std::vector<int> rows;
    sampleIndices(columns, clip.left - left, clip.right - left, destinationWidth, sourceRect.left,
                  sourceWidth);
    sampleIndices(rows, clip.top - top, clip.bottom - top, destinationHeight, sourceRect.top,
                  sourceHeight);
    const std::size_t count = columns.size();
    const bool sameWidth = destinationWidth == sourceWidth;
    const std::uint32_t low = key != nullptr ? key->dwColorSpaceLowValue & colorBits : 0;
    const std::uint32_t high = key != nullptr ? key->dwColorSpaceHighValue & colorBits : 0;

    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::uint32_t* in = rowOf(source, rows[r]);
        std::uint32_t* out = rowOf(target, clip.top + static_cast<int>(r)) + clip.left;
        if (key == nullptr) {
            if (sameWidth) {
                std::copy(in + columns[0], in + columns[0] + count, out);
            } else {
                for (std::size_t i = 0; i < count; ++i) {
                    out[i] = in[columns[i]];
                }
            }
            continue;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t pixel = in[columns[i]];
            const std::uint32_t color = pixel & colorBits;
            if (color < low || color > high) {
                out[i] = pixel;
            }
        }
    }
}

} // namespace ddraw
