// The browser backend. The program runs as written: each idle moment yields to the page
// (asyncify turns the wait into a return to the browser's event loop), where the page's events
// are queued; they are delivered to the window system when the program idles next. Its waits end
// on time (see waitOnTime), so the program's 40 ms frames keep their pace; hidden, it sleeps
// until the page's input comes.
//
// Under a test harness that asks for it, the page runs the program on the virtual clock instead, as
// far as the page allows: a test moves it frame by frame and sends real page events in between, so
// the canvas must show what the native headless emulator's screenshot of the same moment shows.
#include "Page.h"
#include "PageInput.h"
#include "TouchAim.h"

#include "coredll/kernel/CounterReads.h"
#include "coredll/user/ChromeView.h"
#include "coredll/user/DeviceInput.h"
#include "coredll/user/ScreenLayout.h"
#include "emulator/Backend.h"
#include "emulator/ChromeState.h"
#include "emulator/FramePacer.h"
#include "emulator/Input.h"
#include "emulator/Tilt.h"
#include "emulator/WakeMargin.h"
#include "handset/DeviceProfile.h"
#include "machine/Clock.h"
#include "machine/Screen.h"
#include "machine/ShownScreen.h"
#include "machine/Utf.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace emulator {
namespace {

constexpr std::int64_t kLongestWaitMicroseconds = 50000; // the game pads are read this often
constexpr std::int64_t kYieldMicroseconds = 1000;        // Sleep(0) on the virtual clock
constexpr int kSteppedPollMilliseconds = 2;
constexpr int kDragPixels = 8; // at 96 DPI: a finger that moves less still taps

struct PageRun {
    bool stepped = false;
    bool active = true;
    int rotation = 0;
    std::u16string shownTitle;
    ChromeState drawnChrome;    // what the chrome showed when last drawn
    machine::ShownScreen shown; // what the canvas shows
    FramePacer pacer;
    WakeMargin margin;
    web::TouchAim touch{machine::screen().scaled(kDragPixels)};
    // Where the sensor's reading comes from: a finger that dragged (until a key or a motion
    // reading takes over), else motion readings while tilt is on; with neither, there is none.
    bool fingerAims = false;
    bool motionArrived = false;
};

PageRun* run = nullptr;

// --- presenting ----------------------------------------------------------------------------------

// Shows the parts of the screen given as left, top, right, bottom quadruples.
void showParts(const std::vector<int>& ltrb) {
    const machine::Screen& screen = machine::screen();
    vantrel_page_present(screen.pixels.data(), screen.width, screen.height, ltrb.data(),
                         static_cast<int>(ltrb.size() / 4));
    if (run->drawnChrome.title != run->shownTitle) {
        run->shownTitle = run->drawnChrome.title;
        vantrel_page_set_title(machine::utf8FromUtf16(run->shownTitle).c_str());
    }
}

// The whole screen (the stepped clock's tests read the canvas whole).
void present() {
    drawChromeIfChanged(machine::screen(), run->drawnChrome);
    const machine::Screen& screen = machine::screen();
    showParts({0, 0, screen.width, screen.height});
}

// Only the parts that changed are drawn; nothing when the picture has not changed, nor while
// the page is hidden.
void presentIfChanged() {
    if (!run->active) {
        return;
    }
    drawChromeIfChanged(machine::screen(), run->drawnChrome);
    const std::vector<machine::ScreenRect>& parts = run->shown.takeChanges(machine::screen());
    if (parts.empty()) {
        return;
    }
    std::vector<int> ltrb;
    for (const machine::ScreenRect& part : parts) {
        ltrb.insert(ltrb.end(), {part.left, part.top, part.right, part.bottom});
    }
    showParts(ltrb);
}

// --- input ---------------------------------------------------------------------------------------

// The page reports its motion in the device's frame; like a pad's reading it is taken in the frame
// of the screen as the user sees it, where only the roll steers, and handed back in the device's.
void applyMotion(const float metresPerSecondSquared[3]) {
    handset::DeviceProfile& profile = handset::deviceProfile();
    if (!profile.hasAccelerometer || run->touch.dragging()) {
        return;
    }
    run->fingerAims = false;
    run->motionArrived = true;
    int rotation = coredll::displayRotation();
    Vector3 device{metresPerSecondSquared[0], metresPerSecondSquared[1], metresPerSecondSquared[2]};
    Vector3 screenReading = deviceFrameFromScreenFrame(device, (360 - rotation) % 360);
    const float reading[3] = {screenReading.x, screenReading.y, screenReading.z};
    Vector3 tilted = deviceFrameFromScreenFrame(screenFrameFromPad(reading), rotation);
    profile.accelerometerVector = {tilted.x, tilted.y, tilted.z};
}

// A dragging finger aims from the pivot towards itself, as the desktop's mouse tilt does.
void aimAtFinger() {
    if (!run->touch.dragging()) {
        return;
    }
    run->fingerAims = true;
    const RECT area = coredll::workArea();
    float pivotX = 0, pivotY = 0;
    aimPivot(area.left, area.top, area.right, area.bottom, &pivotX, &pivotY);
    Vector3 towards = screenFrameTowards(pivotX, pivotY, static_cast<float>(run->touch.fingerX()),
                                         static_cast<float>(run->touch.fingerY()));
    Vector3 device = deviceFrameFromScreenFrame(towards, coredll::displayRotation());
    handset::deviceProfile().accelerometerVector = {device.x, device.y, device.z};
}

// Without a source the sensor has no reading: the aim then stays, and keys steer.
void updateReading() {
    if (!vantrel_page_tilt_on()) {
        run->motionArrived = false;
    }
    handset::deviceProfile().accelerometerReading = run->fingerAims || run->motionArrived;
}

// The playfield takes held-back touches; the bars, an open menu or dialog take taps at once.
bool onPlayfield(int x, int y) {
    const RECT area = coredll::workArea();
    coredll::ChromeView view = coredll::chromeView();
    return !view.popupOpen && !view.dialogOpen && x >= area.left && x < area.right &&
           y >= area.top && y < area.bottom;
}

void setActive(bool active) {
    if (run->active == active) {
        return;
    }
    run->active = active;
    coredll::setActive(active);
}

void deliver(const web::PageInput& input) {
    using Kind = web::PageInput::Kind;
    switch (input.kind) {
    case Kind::Key:
        run->fingerAims = false;
        coredll::pressKey(input.virtualKey, input.scanCode, input.control);
        break;
    case Kind::Tap:
        coredll::tapScreen(input.x, input.y);
        break;
    case Kind::FingerDown:
        if (!run->touch.press(input.x, input.y, onPlayfield(input.x, input.y))) {
            coredll::tapScreen(input.x, input.y);
        }
        break;
    case Kind::FingerMove:
        run->touch.move(input.x, input.y);
        aimAtFinger();
        break;
    case Kind::FingerUp: {
        int x = 0, y = 0;
        run->touch.move(input.x, input.y);
        aimAtFinger();
        if (run->touch.release(input.cancelled, &x, &y)) {
            coredll::tapScreen(x, y);
        }
        break;
    }
    case Kind::Wheel:
        turnWheel(input.wheelUp ? WheelTurn::Up : WheelTurn::Down);
        break;
    case Kind::Motion:
        applyMotion(input.motion);
        break;
    case Kind::Visibility:
        setActive(input.visible);
        break;
    }
}

// A turn of the page is a turn of the device.
void followOrientation() {
    int rotation = vantrel_page_orientation();
    if (rotation == run->rotation) {
        return;
    }
    run->rotation = rotation;
    coredll::rotateDisplay(rotation);
}

bool orientationChanged() {
    return vantrel_page_orientation() != run->rotation;
}

// Delivers what the page has queued; true when there was anything.
bool deliverInput() {
    web::pollGamepads();
    bool any = orientationChanged();
    followOrientation();
    std::vector<web::PageInput> inputs = web::takeInput();
    for (const web::PageInput& input : inputs) {
        deliver(input);
    }
    updateReading();
    return any || !inputs.empty();
}

bool inputWaiting() {
    web::pollGamepads();
    return web::inputWaiting() || orientationChanged();
}

// --- idling on the page's clock ------------------------------------------------------------------

// Waits on the page until the time (on the clock), or until the page's input arrives.
void waitUntil(std::int64_t time, bool forInput) {
    std::int64_t left = time - machine::nowMicroseconds();
    if (left > 0) {
        vantrel_page_wait(static_cast<double>(left), forInput ? 1 : 0);
    }
}

// A program waiting for a message on a visible page is woken now and then to read the game pads,
// which report nothing of their own; a hidden page has no game pad readings, nor anything else
// to look at, so it sleeps until input comes (its return among it).
void waitForMessage(std::int64_t now) {
    if (inputWaiting()) {
        return;
    }
    if (run->active) {
        waitUntil(now + kLongestWaitMicroseconds, true);
    } else {
        vantrel_page_wait(std::numeric_limits<double>::infinity(), 1);
    }
}

// Waits until the time, neither early nor late (a frame is due then, or a Sleep ends). The
// page's timer wakes the program the margin before (a timer wakes late when another task holds
// the page, and more so on a slow phone), the page's input is delivered, and the rest is spent
// watching the clock, as the desktop backend does: the program goes on on time unless the timer
// came later than the margin. By the program's rule a late frame would push every later one back.
void waitOnTime(std::int64_t time) {
    const std::int64_t rise = time - run->margin.microseconds();
    const bool waited = rise > machine::nowMicroseconds();
    waitUntil(rise, false);
    deliverInput();
    if (waited) {
        run->margin.wokeLate(machine::nowMicroseconds() - rise);
    }
    while (machine::nowMicroseconds() < time) {
    }
}

// The program's Sleep(0) yields until its next frame is due (the pacer learns when from its
// clock reads), a Sleep(n) for n milliseconds, a wait for a message until one comes. The canvas
// shows each changed picture first.
void idleInRealTime(coredll::IdleReason reason, DWORD milliseconds) {
    presentIfChanged();
    const std::int64_t now = machine::nowMicroseconds();
    if (reason == coredll::IdleReason::WaitMessage) {
        waitForMessage(now);
        deliverInput();
    } else if (milliseconds == 0) {
        waitOnTime(run->pacer.wakeTime(coredll::takeCounterReads(), now));
    } else {
        waitOnTime(now + static_cast<std::int64_t>(milliseconds) * 1000);
    }
}

// --- idling on the stepped clock -----------------------------------------------------------------

std::int64_t allowedUntil() {
    return static_cast<std::int64_t>(vantrel_page_allowed_until());
}

void advanceTo(std::int64_t time) {
    if (time > machine::nowMicroseconds()) {
        machine::advanceVirtualClock(time - machine::nowMicroseconds());
    }
}

// Waits where a headless run would take the script's next step: once the idle moment reaches the
// time the page allows, the canvas shows the screen and input from the page is delivered at the
// end of the moment, as the headless backend delivers a script's event.
void idleStepped(coredll::IdleReason reason, DWORD milliseconds) {
    bool waitForMessage = reason == coredll::IdleReason::WaitMessage;
    std::int64_t end = waitForMessage ? std::numeric_limits<std::int64_t>::max()
                                      : machine::nowMicroseconds() +
                                            (milliseconds == 0 ? kYieldMicroseconds
                                                               : milliseconds * std::int64_t{1000});
    std::int64_t reported = -1;
    while (end >= allowedUntil() && !inputWaiting()) {
        if (reported != allowedUntil()) {
            reported = allowedUntil();
            present();
            vantrel_page_reached(static_cast<double>(reported));
        }
        emscripten_sleep(kSteppedPollMilliseconds);
    }
    advanceTo(waitForMessage ? allowedUntil() : end);
    deliverInput();
}

void onIdle(coredll::IdleReason reason, DWORD milliseconds) {
    if (run->stepped) {
        idleStepped(reason, milliseconds);
    } else {
        idleInRealTime(reason, milliseconds);
    }
}

// --- device hooks --------------------------------------------------------------------------------

void playNotes(const SmiHapticsNote* notes, std::uint32_t count) {
    std::uint32_t duration = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        duration = std::min<std::uint32_t>(duration + notes[i].durationMs, 10000);
    }
    if (duration > 0) {
        emscripten_vibrate(static_cast<int>(duration));
    }
}

// --- the contract --------------------------------------------------------------------------------

bool available() {
    return vantrel_page_open() != 0;
}

bool start(const Options& options, std::string&) {
    run = new PageRun();
    run->stepped = vantrel_page_stepped() != 0;
    run->rotation = options.rotation;
    machine::setClockMode(run->stepped ? machine::ClockMode::Virtual : machine::ClockMode::Real);
    machine::resetClock();
    // On a touch page the device has an accelerometer from the start (the program probes once);
    // its readings come from the motion sensor or a dragging finger, and there are none before.
    handset::DeviceProfile& profile = handset::deviceProfile();
    if (!options.accelerometerRefused && vantrel_page_has_touch()) {
        profile.hasAccelerometer = true;
        profile.accelerometerReading = false;
    }
    web::listenToPage();
    followOrientation();
    return true;
}

void finish() {
    present();
    delete run;
    run = nullptr;
}

Backend makeBackend() {
    Backend backend;
    backend.name = "web";
    backend.available = available;
    backend.start = start;
    backend.finish = finish;
    backend.idle = onIdle;
    backend.playNotes = playNotes;
    return backend;
}

} // namespace

bool displayNamed() {
    return false;
}

std::string displayError() {
    return {};
}

const Backend* windowedBackend() {
    static const Backend backend = makeBackend();
    return &backend;
}

} // namespace emulator
