/*
 * Owns the single screen buffer and the hook through which a window's client area is looked up.
 * Until a hook is set, clientAreaOnScreen reports false.
 */
#include "Screen.h"

namespace machine {
namespace {

ClientAreaQuery clientAreaQuery = nullptr;

} // namespace

void Screen::resize(int newWidth, int newHeight) {
    width = newWidth > 0 ? newWidth : 0;
    height = newHeight > 0 ? newHeight : 0;
    // Blackens the whole screen and may move the buffer, so pointers into pixels must be fetched
    // again.
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

Screen& screen() {
    static Screen theScreen;
    return theScreen;
}

void setClientAreaQuery(ClientAreaQuery query) {
    clientAreaQuery = query;
}

bool clientAreaOnScreen(const void* window, std::int32_t ltrb[4]) {
    return clientAreaQuery != nullptr && clientAreaQuery(window, ltrb);
}

} // namespace machine
