/*
 * Paints the chrome straight into the screen's pixel array from one ChromeView snapshot, taken
 * afresh for each drawChrome call. The dialog goes down first, then the two bars, then the popup,
 * so later layers cover earlier ones; the changed areas are reported once the pixels are in place.
 * Sizes are kept for 96 DPI and passed through Screen::scaled, while the bounds in the view are
 * used as they come. The fill, disc and icon code clips to the screen itself, and text is clipped
 * by drawText.
 */
#include "Chrome.h"

#include "Font.h"
#include "IconImage.h"
#include "coredll/user/ChromeView.h"
#include "coredll/user/ScreenLayout.h"
#include "handset/DeviceProfile.h"

#include <algorithm>

namespace emulator {
namespace {

// Colours are 0xRRGGBB, the layout that ledPixel converts to.
constexpr std::uint32_t kBarColor = 0x1C3F7A;
constexpr std::uint32_t kBarEdgeColor = 0x0B1F45;
constexpr std::uint32_t kBarTextColor = 0xFFFFFF;
constexpr std::uint32_t kPanelColor = 0xFFFFFF;
constexpr std::uint32_t kPanelEdgeColor = 0x808080;
constexpr std::uint32_t kPanelTextColor = 0x000000;
constexpr std::uint32_t kLedOffColor = 0x303030;
// Sizes at 96 DPI; the screen scales them to its own.
constexpr int kLine = 1;
// The taskbar's spacing derives from this too: it sets aside four radii for the dot.
constexpr int kLedRadius = 5;
constexpr int kIconSide = 32;
constexpr int kTitleInset = 6;
constexpr int kItemInset = 8;
constexpr int kSeparatorInset = 5;
constexpr int kBarTextSize = 13;
constexpr int kButtonTextSize = 12;
constexpr int kItemTextSize = 13;
constexpr int kDialogTextSize = 12;

// Right and bottom are exclusive. The rectangle is cut to the screen first, so one spanning -5 to
// 10 fills columns 0 to 9.
void fillRect(machine::Screen& screen, const RECT& rect, std::uint32_t color) {
    int left = std::max<int>(rect.left, 0);
    int top = std::max<int>(rect.top, 0);
    int right = std::min<int>(rect.right, screen.width);
    int bottom = std::min<int>(rect.bottom, screen.height);
    for (int y = top; y < bottom; ++y) {
        std::fill_n(&screen.pixels[static_cast<std::size_t>(y) * screen.width + left],
                    std::max(right - left, 0), color);
    }
}

// The four edges lie inside rect, so a frame never paints beyond the bounds it is given; the
// corners are simply filled twice.
void frameRect(machine::Screen& screen, const RECT& rect, std::uint32_t color) {
    int line = screen.scaled(kLine);
    fillRect(screen, {rect.left, rect.top, rect.right, rect.top + line}, color);
    fillRect(screen, {rect.left, rect.bottom - line, rect.right, rect.bottom}, color);
    fillRect(screen, {rect.left, rect.top, rect.left + line, rect.bottom}, color);
    fillRect(screen, {rect.right - line, rect.top, rect.right, rect.bottom}, color);
}

// Tests each pixel of the enclosing square against the circle and the screen. The centre pixel
// comes on top of the radius on both sides, so radius 5 gives a disc 11 pixels across.
void fillDisc(machine::Screen& screen, int centreX, int centreY, int radius, std::uint32_t color) {
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            int x = centreX + dx;
            int y = centreY + dy;
            if (dx * dx + dy * dy <= radius * radius && x >= 0 && y >= 0 && x < screen.width &&
                y < screen.height) {
                screen.pixels[static_cast<std::size_t>(y) * screen.width + x] = color;
            }
        }
    }
}

// The text vertically centred in rect, at x (or centred across rect when x is negative).
void drawLabel(machine::Screen& screen, const RECT& rect, int x, const std::u16string& text,
               const TextStyle& style) {
    int clip[4] = {rect.left, rect.top, rect.right, rect.bottom};
    int height = rect.bottom - rect.top;
    // Capitals are taken as 7/10 of the pixel size. In a bar 26 high with size 13 that is 9, so
    // the baseline falls at (26 + 9) / 2 = 17, with 8 rows above the letters and 9 below.
    int baseline = rect.top + (height + style.pixelSize * 7 / 10) / 2;
    int left = x >= 0 ? x : rect.left + (rect.right - rect.left - textWidth(text, style)) / 2;
    drawText(screen, left, baseline, text, style, clip);
}

// The LED's colour word is a COLORREF (0x00BBGGRR).
std::uint32_t ledPixel(std::uint32_t colorRef) {
    // Red and blue trade places and green stays: 0x000000FF, a COLORREF's red, becomes 0xFF0000.
    return (colorRef & 0xFF) << 16 | (colorRef & 0xFF00) | (colorRef >> 16 & 0xFF);
}

void drawTaskbar(machine::Screen& screen, const coredll::ChromeView& view) {
    RECT bar = {0, 0, screen.width, coredll::taskbarHeight()};
    int line = screen.scaled(kLine);
    int ledRadius = screen.scaled(kLedRadius);
    fillRect(screen, bar, kBarColor);
    fillRect(screen, {0, bar.bottom - line, bar.right, bar.bottom}, kBarEdgeColor);
    TextStyle title{screen.scaled(kBarTextSize), true, kBarTextColor};
    // Trimmed only after the background is filled, since from here on bar serves as the title's
    // clip. The space is kept even when the device has no LED.
    bar.right -= 4 * ledRadius; // keep the title off the LED
    if (view.dialogOpen && view.dialog.doneButton) {
        const RECT& done = view.dialog.doneButtonBounds;
        // With an ok button the title stops four radii short of it, which moves the LED to the
        // button's left.
        bar.right = std::min<LONG>(bar.right, done.left - 4 * ledRadius);
        frameRect(screen, done, kBarTextColor);
        drawLabel(screen, done, -1, u"ok",
                  TextStyle{screen.scaled(kButtonTextSize), true, kBarTextColor});
    }
    drawLabel(screen, bar, screen.scaled(kTitleInset),
              view.dialogOpen ? view.dialog.caption : view.title, title);

    const handset::DeviceProfile& profile = handset::deviceProfile();
    if (profile.hasLed) {
        // Undoes the trim to find the dot's place. On a screen 240 wide with radius 5, bar.right
        // is 220 and the centre 230; with an ok button starting at 200 they are 180 and 190.
        int centreX = std::min<int>(screen.width, bar.right + 4 * ledRadius) - 2 * ledRadius;
        int centreY = coredll::taskbarHeight() / 2;
        // The larger disc must come first: the smaller one then leaves a rim one line wide.
        fillDisc(screen, centreX, centreY, ledRadius + line, kBarEdgeColor);
        fillDisc(screen, centreX, centreY, ledRadius,
                 profile.ledLit ? ledPixel(profile.ledColor) : kLedOffColor);
    }
}

void drawSoftKeys(machine::Screen& screen, const coredll::ChromeView& view) {
    RECT bar = {0, screen.height - coredll::menuBarHeight(), screen.width, screen.height};
    int line = screen.scaled(kLine);
    fillRect(screen, bar, kBarColor);
    fillRect(screen, {0, bar.top, bar.right, bar.top + line}, kBarEdgeColor);
    TextStyle label{screen.scaled(kBarTextSize), true, kBarTextColor};
    for (int key = 0; key < 2; ++key) {
        if (!view.softKeys[key].empty()) {
            drawLabel(screen, view.softKeyBounds[key], -1, view.softKeys[key], label);
        }
    }
    // One label is enough for the separator; with both keys empty the bar stays plain.
    if (!view.softKeys[0].empty() || !view.softKeys[1].empty()) {
        int middle = screen.width / 2;
        int inset = screen.scaled(kSeparatorInset);
        fillRect(screen, {middle, bar.top + inset, middle + line, bar.bottom - inset},
                 kBarEdgeColor);
    }
}

void drawPopup(machine::Screen& screen, const coredll::ChromeView& view) {
    TextStyle item{screen.scaled(kItemTextSize), false, kPanelTextColor};
    // Stops at the shorter of the two lists, so an item without bounds is not drawn.
    for (std::size_t i = 0; i < view.popupItems.size() && i < view.popupItemBounds.size(); ++i) {
        const RECT& bounds = view.popupItemBounds[i];
        fillRect(screen, bounds, kPanelColor);
        frameRect(screen, bounds, kPanelEdgeColor);
        drawLabel(screen, bounds, bounds.left + screen.scaled(kItemInset), view.popupItems[i],
                  item);
    }
}

// The icon at its real size on the device's screen (32 pixels at 96 DPI), scaled from the
// largest image.
void drawIcon(machine::Screen& screen, const RECT& bounds, unsigned resource) {
    IconImage icon;
    // An icon that cannot be loaded leaves the dialog's panel showing in its place.
    if (!loadProgramIcon(static_cast<std::uint16_t>(resource), icon)) {
        return;
    }
    int side = screen.scaled(kIconSide);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int screenX = bounds.left + x;
            int screenY = bounds.top + y;
            // Nearest-pixel sampling: with a 64-pixel image and a side of 32, column 5 reads
            // source column 10.
            std::uint32_t pixel =
                icon.argb[static_cast<std::size_t>(y * icon.height / side) * icon.width +
                          x * icon.width / side];
            // Alpha is a threshold, not a blend: pixels below 0x80 are skipped and the others are
            // written opaque, without their alpha byte.
            if (pixel >> 24 >= 0x80 && screenX >= 0 && screenY >= 0 && screenX < screen.width &&
                screenY < screen.height) {
                screen.pixels[static_cast<std::size_t>(screenY) * screen.width + screenX] =
                    pixel & 0xFFFFFF;
            }
        }
    }
}

void drawDialog(machine::Screen& screen, const coredll::DialogView& dialog) {
    fillRect(screen, dialog.bounds, kPanelColor);
    TextStyle text{screen.scaled(kDialogTextSize), false, kPanelTextColor};
    for (const coredll::DialogControlView& control : dialog.controls) {
        if (control.iconResource != 0) {
            drawIcon(screen, control.bounds, control.iconResource);
        } else {
            // The clip reaches the screen's right edge and one text size below the control, so a
            // label wider than its control is not cut off at its bounds.
            int clip[4] = {control.bounds.left, control.bounds.top, screen.width,
                           control.bounds.bottom + text.pixelSize};
            drawText(screen, control.bounds.left, control.bounds.top + text.pixelSize, control.text,
                     text, clip);
        }
    }
}

// A dialog's text may run past its bounds, so an open one counts as changing the whole screen.
void tellWhatWasDrawn(machine::Screen& screen, const coredll::ChromeView& view) {
    if (view.dialogOpen) {
        screen.changed({0, 0, screen.width, screen.height});
        return;
    }
    // Both bars are reported whole, because drawChrome repaints them whole whichever part differs.
    screen.changed({0, 0, screen.width, coredll::taskbarHeight()});
    screen.changed({0, screen.height - coredll::menuBarHeight(), screen.width, screen.height});
    if (view.popupOpen) {
        for (const RECT& bounds : view.popupItemBounds) {
            screen.changed({bounds.left, bounds.top, bounds.right, bounds.bottom});
        }
    }
}

} // namespace

// The view is copied once, so the drawing and the reported areas agree on what was open.
void drawChrome(machine::Screen& screen) {
    coredll::ChromeView view = coredll::chromeView();
    if (view.dialogOpen) {
        drawDialog(screen, view.dialog);
    }
    drawTaskbar(screen, view);
    drawSoftKeys(screen, view);
    if (view.popupOpen) {
        drawPopup(screen, view);
    }
    tellWhatWasDrawn(screen, view);
}

} // namespace emulator
