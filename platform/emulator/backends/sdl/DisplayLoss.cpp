#include "DisplayLoss.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstring>
#include <unistd.h>

namespace emulator::sdl {
namespace {

void (*onLost)(const char* displayName) = nullptr;

// Xlib calls this when the connection broke; it must not return.
int connectionBroke(Display* display) {
    if (onLost != nullptr) {
        onLost(display != nullptr ? DisplayString(display) : "");
    }
    _exit(kDisplayLostExit);
}

} // namespace

void endRunWhenDisplayIsLost(void (*lost)(const char* displayName)) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return;
    }
    onLost = lost;
    XSetIOErrorHandler(connectionBroke);
}

} // namespace emulator::sdl
