// The handheld's screen: one 32-bit XRGB pixel per position, row after row. DirectDraw's primary
// surface is this memory; the emulator draws its chrome into it and backends present it.
#pragma once

#include "ZeroedAllocator.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace machine {

// A part of the screen: columns left..right-1 of rows top..bottom-1.
struct ScreenRect {
    int left;
    int top;
    int right;
    int bottom;
};

// The logical dots per inch of a standard handheld screen, at which the chrome's sizes are given.
constexpr int kStandardDpi = 96;

// Black until written: a new screen's pages are not touched by clearing them.
using ScreenPixels = ZeroedVector<std::uint32_t>;

struct Screen {
    int width = 240;
    int height = 320;
    ScreenPixels pixels = ScreenPixels(240 * 320);
    // What the screen reports as its logical DPI: a high-resolution handheld's is larger, and its
    // bars, menus, dialogs and their text are that much larger in pixels.
    int dpi = kStandardDpi;

    // A size given for the standard screen, in this screen's pixels: times dpi / 96, rounded to
    // the nearest pixel as MulDiv rounds.
    int scaled(int standardPixels) const;

    // A new size, all black; the whole screen counts as changed.
    void resize(int newWidth, int newHeight);

    // Whoever writes pixels says where, so that those who show the screen (the backends) or
    // know what it holds (DirectDraw's compositions) look again only there.
    void changed(const ScreenRect& area);
    // How many changes have been made: a mark to ask changedSince about later.
    std::uint64_t changeCount() const { return changes; }
    // Appends the areas changed after the mark to out, clipped to the screen; the whole screen
    // when they are too many to have been kept. Nothing when nothing changed.
    void changedSince(std::uint64_t mark, std::vector<ScreenRect>& out) const;

    // The latest changes, the one numbered n (from 1) at n % kKeptChanges.
    static constexpr std::size_t kKeptChanges = 64;

  private:
    std::array<ScreenRect, kKeptChanges> recent{};
    std::uint64_t changes = 0;
    std::uint64_t lastResize = 0; // the change that resized; older ones lie on another screen
};

Screen& screen();

// The client area of a window in screen coordinates, as the window manager knows it; the
// DirectDraw clipper asks this for the window it was bound to. Set by the window manager.
using ClientAreaQuery = bool (*)(const void* window, std::int32_t ltrb[4]);
void setClientAreaQuery(ClientAreaQuery query);
bool clientAreaOnScreen(const void* window, std::int32_t ltrb[4]);

} // namespace machine
