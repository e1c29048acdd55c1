/*
 * Fills, copies and stretches rectangles of 32-bit pixels, the stretch with an optional colour
 * key. stretchCopy first has sampleIndices turn each axis into a list of source indices, then
 * walks the destination rows with those lists. With a key, runsOf groups equal neighbouring
 * columns once per call, and keyedRow then tests each run once per row. The lists and runs live in
 * the caller's scratch and are overwritten by the next stretch that uses it.
 */
#include "Blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ddraw {
namespace {

// Columns 5, 5, 6 give the runs {0, 2, 5} and {2, 1, 6}. A run's start counts from the first
// sampled column, not from the target's left edge, so the output pointer must already stand at the
// clip's left.
void runsOf(const std::vector<int>& columns, std::vector<ColumnRun>& runs) {
    runs.clear();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!runs.empty() && runs.back().column == columns[i]) {
            ++runs.back().length;
        } else {
            runs.push_back({i, 1, columns[i]});
        }
    }
}

// Writes the source pixels of one row whose colour lies outside [low, low + span]; true when
// every pixel of the row was written.
bool keyedRow(const std::uint32_t* in, const std::vector<ColumnRun>& runs, std::uint32_t low,
              std::uint32_t span, std::uint32_t* out) {
    bool everyPixelDrawn = true;
    for (const ColumnRun& run : runs) {
        const std::uint32_t pixel = in[run.column];
        // Below low wraps round to above span: one unsigned comparison tests both ends.
        if (((pixel & kColorBits) - low) > span) {
            // The whole pixel is written, top byte included; the mask serves only the comparison.
            std::fill_n(out + run.start, run.length, pixel);
        } else {
            // One skipped run is enough: the target's old pixels show through there, so this row
            // can't serve as a copy for the next one.
            everyPixelDrawn = false;
        }
    }
    return everyPixelDrawn;
}

} // namespace

// Needs to >= from, from >= 0 and a positive destinationLength. Stretching 2 source pixels over 4
// gives denominator 8, step 4 and first 2; the remainder runs 2, 6, 2, 6 and the indices come out
// as 0, 0, 1, 1.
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
        // Both remainders are below the denominator, so their sum is below twice it and a single
        // subtraction brings it back into range.
        if (remainder >= denominator) {
            remainder -= denominator;
            ++whole;
        }
    }
}

void fillRect(const PixelBuffer& target, const RECT& area, std::uint32_t color) {
    if (area.left >= area.right || area.top >= area.bottom) {
        return;
    }
    const std::size_t width = static_cast<std::size_t>(area.right - area.left);
    const std::size_t rows = static_cast<std::size_t>(area.bottom - area.top);
    // Black, white and greys repeat one byte: memset, as one block when the rows are contiguous.
    const std::uint8_t byte = static_cast<std::uint8_t>(color);
    // All four bytes must be equal, the top one too: 0x00000000 passes, while 0x00FFFFFF goes to
    // the fill loop below.
    if (color == byte * 0x01010101u) {
        // Pitch counts pixels. An area as wide as the pitch must start at column 0, so area.left
        // can be left out here.
        if (width == static_cast<std::size_t>(target.pitch)) {
            std::memset(rowOf(target, area.top), byte, width * rows * sizeof(std::uint32_t));
            return;
        }
        for (int y = area.top; y < area.bottom; ++y) {
            std::memset(rowOf(target, y) + area.left, byte, width * sizeof(std::uint32_t));
        }
        return;
    }
    for (int y = area.top; y < area.bottom; ++y) {
        std::uint32_t* row = rowOf(target, y);
        std::fill(row + area.left, row + area.right, color);
    }
}

void copyRect(const PixelBuffer& target, const RECT& area, const PixelBuffer& source,
              int sourceLeft, int sourceTop) {
    if (isEmpty(area)) {
        return;
    }
    const std::size_t width = static_cast<std::size_t>(area.right - area.left);
    const std::size_t rows = static_cast<std::size_t>(area.bottom - area.top);
    const std::uint32_t* in = rowOf(source, sourceTop) + sourceLeft;
    std::uint32_t* out = rowOf(target, area.top) + area.left;
    // One block copy needs both buffers to be free of gaps between rows; if either pitch is wider
    // than the area, the rows are copied one at a time.
    if (width == static_cast<std::size_t>(target.pitch) &&
        width == static_cast<std::size_t>(source.pitch)) {
        std::memcpy(out, in, width * rows * sizeof(std::uint32_t));
        return;
    }
    for (std::size_t y = 0; y < rows; ++y, in += source.pitch, out += target.pitch) {
        std::memcpy(out, in, width * sizeof(std::uint32_t));
    }
}

void stretchCopy(const PixelBuffer& target, const RECT& destination, const RECT& clip,
                 const PixelBuffer& source, const RECT& sourceRect, const DDCOLORKEY* key,
                 StretchScratch& scratch) {
    // Widened to 64 bits so that the subtractions below can't overflow when the destination's
    // sides lie far apart.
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
    std::vector<int>& columns = scratch.columns;
    std::vector<int>& rows = scratch.rows;
    // Positions count from the destination's own left edge, not the clip's, so a clipped stretch
    // samples the same source pixels as the whole one would.
    sampleIndices(columns, clip.left - left, clip.right - left, destinationWidth, sourceRect.left,
                  sourceWidth);
    sampleIndices(rows, clip.top - top, clip.bottom - top, destinationHeight, sourceRect.top,
                  sourceHeight);
    const std::size_t count = columns.size();
    const bool sameWidth = destinationWidth == sourceWidth;
    const std::uint32_t low = key != nullptr ? key->dwColorSpaceLowValue & kColorBits : 0;
    const std::uint32_t high = key != nullptr ? key->dwColorSpaceHighValue & kColorBits : 0;
    // A key whose range is empty leaves nothing out.
    const bool keyed = key != nullptr && low <= high;
    if (keyed) {
        runsOf(columns, scratch.runs);
    }

    // Tells whether the last row keyedRow drew had no pixel left out. It stays true across copied
    // rows, so a run of identical rows copies each from the one above.
    bool previousRowComplete = false;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::uint32_t* in = rowOf(source, rows[r]);
        std::uint32_t* out = rowOf(target, clip.top + static_cast<int>(r)) + clip.left;
        if (!keyed) {
            if (sameWidth) {
                // With equal widths the indices rise by exactly one, so the first one locates the
                // whole block. The clip is not empty here, so columns[0] exists.
                std::copy(in + columns[0], in + columns[0] + count, out);
            } else {
                for (std::size_t i = 0; i < count; ++i) {
                    out[i] = in[columns[i]];
                }
            }
            continue;
        }
        // A row that samples the same source row as the row above, which was drawn in full,
        // comes out identical: copy it, as a stretched background does for most of its rows.
        if (r > 0 && rows[r] == rows[r - 1] && previousRowComplete) {
            // The row above was written earlier in this call. Had the key left pixels out of it,
            // this copy would carry that row's background down into this one.
            std::memcpy(out, out - target.pitch, count * sizeof(std::uint32_t));
            continue;
        }
        // keyed guarantees low <= high, so the span can't wrap.
        previousRowComplete = keyedRow(in, scratch.runs, low, high - low, out);
    }
}

} // namespace ddraw
