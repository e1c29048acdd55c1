// What the backend asks of the page (site/library_vantrel.js): the canvas, the title, the
// orientation, the motion sensor and the stepped clock that tests drive the page with. The page
// itself shows the end screen when the program has returned.
#pragma once

#include <cstdint>

extern "C" {

// Whether there is a page at all (not under Node).
int vantrel_page_open();

// Shows the screen's XRGB pixels on the canvas, fitted to the page (page.js: one screen pixel per
// device pixel on a phone while the page has room): only the given parts (count quadruples left,
// top, right, bottom), all of it when the canvas takes a new size.
void vantrel_page_present(const std::uint32_t* pixels, int width, int height, const int* parts,
                          int count);
void vantrel_page_set_title(const char* utf8);
// How the page is turned from the device's natural orientation: 0, 90, 180 or 270 degrees.
int vantrel_page_orientation();
// Whether the page runs on a touch device, where tilt or a dragging finger aims; the program then
// finds an accelerometer. Where the browser asks before it reports motion, the page offers a
// one-tap "enable tilt".
int vantrel_page_has_touch();
// Calls back with each motion reading (accelerationIncludingGravity, m/s^2 in the device's frame)
// whose three parts are all present and finite; the motion API of html5.h would report an absent
// part as 0.
void vantrel_page_listen_to_motion(void (*reading)(double x, double y, double z));
// The canvas position (CSS pixels from its top left) in screen pixels, also outside the canvas
// (within +-2^20); false outside it, or when the canvas is not shown (x, y then unset).
int vantrel_page_screen_point(double cssX, double cssY, int* x, int* y);
// Whether the player lets tilt aim (the page's switch); off, motion readings are not reported.
int vantrel_page_tilt_on();
// Whether a test harness asked for the stepped clock (see page.js): the clock then moves only as
// far as the page lets it, which makes a browser run repeat a headless run frame for frame.
int vantrel_page_stepped();
// Waits (asyncify: the program yields to the browser) for that many microseconds, less the
// fraction of a millisecond (the page's timers count whole milliseconds), or longer when the page
// is busy; infinity is no time limit. With forInput it also ends as soon as the page's input
// arrives.
void vantrel_page_wait(double microseconds, int forInput);
// The page's input has arrived: ends a wait for input.
void vantrel_page_input_arrived();
// Stepped clock: how far the program may run (microseconds), and that it now waits at an idle
// moment whose end lies at or beyond that.
double vantrel_page_allowed_until();
void vantrel_page_reached(double allowedMicroseconds);
}
