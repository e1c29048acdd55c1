// The handheld's screen: one 32-bit XRGB pixel per position, row after row. DirectDraw's primary
// surface is this memory; the emulator draws its chrome into it and backends present it.
#pragma once

#include <cstdint>
#include <vector>

namespace machine {

struct Screen {
    int width = 240;
    int height = 320;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(240 * 320, 0);

    void resize(int newWidth, int newHeight);
};

Screen& screen();

// The client area of a window in screen coordinates, as the window manager knows it; the
// DirectDraw clipper asks this for the window it was bound to. Set by the window manager.
using ClientAreaQuery = bool (*)(const void* window, std::int32_t ltrb[4]);
void setClientAreaQuery(ClientAreaQuery query);
bool clientAreaOnScreen(const void* window, std::int32_t ltrb[4]);

} // namespace machine
