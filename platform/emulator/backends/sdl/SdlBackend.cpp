// The windowed backend: the emulated screen in an SDL window, the host's keyboard, mouse and game
// pads as the device's input, the monotonic clock, and one running copy per user. Built as the
// library that the program opens when a display is named.
#include "DisplayLoss.h"
#include "Gamepad.h"
#include "Presenter.h"
#include "Rendezvous.h"
#include "Shake.h"

#include "coredll/kernel/CounterReads.h"
#include "coredll/user/ChromeView.h"
#include "coredll/user/DeviceInput.h"
#include "coredll/user/ScreenLayout.h"
#include "emulator/ChromeState.h"
#include "emulator/CloseSignals.h"
#include "emulator/FramePacer.h"
#include "emulator/IconImage.h"
#include "emulator/Input.h"
#include "emulator/Keys.h"
#include "emulator/Tilt.h"
#include "emulator/Timeline.h"
#include "emulator/TimelineActions.h"
#include "emulator/WindowModule.h"
#include "handset/DeviceProfile.h"
#include "machine/Clock.h"
#include "machine/ForeignWindows.h"
#include "machine/Screen.h"
#include "machine/Trace.h"
#include "machine/Utf.h"

#include <SDL.h>
#ifdef __linux__
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace emulator {
namespace {

constexpr std::uint16_t kProgramIcon = 101;
constexpr std::int64_t kPresentMicroseconds = 16000;     // about 60 pictures a second at most
constexpr std::int64_t kLongestWaitMicroseconds = 50000; // a blocked program still sees its timers
constexpr std::int64_t kPreciseWaitMicroseconds = 2000;  // slept, not waited for events
constexpr std::int64_t kWakeEarlyMicroseconds = 250;     // before a frame is due, then on the CPU
constexpr int kShakeAmplitude = 3;                       // screen pixels

struct WindowedRun {
    explicit WindowedRun(const Options& runOptions)
        : options(&runOptions), timeline(runOptions), rendezvous(sdl::privateRuntimeFolder()) {}

    const Options* options;
    Timeline timeline;
    sdl::Presenter presenter;
    sdl::Gamepad gamepad;
    sdl::Shake shake;
    FramePacer pacer;
    sdl::Rendezvous rendezvous;
    bool active = true;
    std::int64_t lastPresent = -kPresentMicroseconds;
    bool pointerKnown = false;
    int pointerX = 0; // screen pixels
    int pointerY = 0;
    ChromeState drawnChrome; // what the chrome showed when last drawn
};

std::unique_ptr<WindowedRun> run;

// --- presenting ----------------------------------------------------------------------------------

void setWindowIcon() {
    IconImage icon;
    if (loadProgramIcon(kProgramIcon, icon)) {
        run->presenter.setIcon(icon);
    }
}

// The window appears with the program's first idle moment, so a second copy that only finds the
// first one and ends never shows anything. Without it the run cannot be played: it ends with an
// error rather than running on unseen.
void ensureWindow() {
    if (run->presenter.isOpen()) {
        return;
    }
    std::string error;
    if (!run->presenter.open(run->options->scale, error)) {
        std::fprintf(stderr, "emulator: cannot open a window: %s\n", error.c_str());
        std::exit(1);
    }
    setWindowIcon();
}

void presentIfDue() {
    std::int64_t now = machine::nowMicroseconds();
    bool shaking = run->shake.active(now);
    if (now - run->lastPresent < kPresentMicroseconds) {
        return;
    }
    ensureWindow();
    run->lastPresent = now;
    drawChromeIfChanged(machine::screen(), run->drawnChrome);
    run->presenter.setTitle(run->drawnChrome.title);
    run->presenter.followScreenSize();
    int shake = shaking ? run->shake.offset(now, kShakeAmplitude * run->options->scale) : 0;
    run->presenter.present(shake);
}

// --- the accelerometer ---------------------------------------------------------------------------

void updateTilt() {
    handset::DeviceProfile& profile = handset::deviceProfile();
    if (!profile.hasAccelerometer) {
        return;
    }
    Vector3 screenFrame{};
    if (run->options->mouseTilt) {
        if (!run->pointerKnown) {
            return;
        }
        const machine::Screen& shown = machine::screen();
        float pivotX = 0, pivotY = 0;
        aimPivot(0, coredll::taskbarHeight(), shown.width, shown.height - coredll::menuBarHeight(),
                 &pivotX, &pivotY);
        screenFrame = screenFrameTowards(pivotX, pivotY, static_cast<float>(run->pointerX),
                                         static_cast<float>(run->pointerY));
    } else {
        float reading[3];
        if (!run->gamepad.readAccelerometer(reading)) {
            return;
        }
        screenFrame = screenFrameFromPad(reading);
    }
    Vector3 device = deviceFrameFromScreenFrame(screenFrame, coredll::displayRotation());
    profile.accelerometerVector = {device.x, device.y, device.z};
}

// --- input ---------------------------------------------------------------------------------------

void setActive(bool active) {
    if (run->active == active) {
        return;
    }
    run->active = active;
    coredll::setActive(active);
}

void closeProgram() {
    if (coredll::mainWindowDestroyed()) {
        return;
    }
    coredll::closeMainWindow();
}

void handleKey(const SDL_KeyboardEvent& key) {
    if (key.keysym.scancode == SDL_SCANCODE_F5) {
        if (!key.repeat) {
            coredll::rotateDisplay((coredll::displayRotation() + 90) % 360);
        }
        return;
    }
    DeviceKey device = keyWithUsbUsage(key.keysym.scancode); // SDL's scan codes are USB usages
    if (device.virtualKey != 0) {
        coredll::pressKey(device.virtualKey, device.scanCode, (key.keysym.mod & KMOD_CTRL) != 0);
    }
}

// SDL counts the notches positive away from the user, unless the system flips the wheel.
void handleWheel(const SDL_MouseWheelEvent& wheel) {
    int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    turnWheel(notches > 0 ? WheelTurn::Up : WheelTurn::Down, std::abs(notches));
}

void trackPointer(int windowX, int windowY) {
    int x = 0, y = 0;
    if (run->presenter.screenPointAt(windowX, windowY, &x, &y)) {
        run->pointerKnown = true;
        run->pointerX = x;
        run->pointerY = y;
    }
}

// The pad's A button is the action key, the left and right of its direction pad are the arrow keys.
void handlePadButton(const SDL_ControllerButtonEvent& button) {
    SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
    if (button.button == SDL_CONTROLLER_BUTTON_A) {
        key = SDL_SCANCODE_RETURN;
    } else if (button.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT) {
        key = SDL_SCANCODE_LEFT;
    } else if (button.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
        key = SDL_SCANCODE_RIGHT;
    }
    DeviceKey device = keyWithUsbUsage(key);
    if (device.virtualKey != 0) {
        coredll::pressKey(device.virtualKey, device.scanCode);
    }
}

void handleWindowEvent(const SDL_WindowEvent& window) {
    switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        setActive(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        setActive(false);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        closeProgram();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        run->presenter.invalidate();
        run->lastPresent = -kPresentMicroseconds;
        break;
    default:
        break;
    }
}

void handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        closeProgram();
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
    case SDL_RENDER_DEVICE_RESET:
        run->presenter.textureLost();
        run->lastPresent = -kPresentMicroseconds;
        break;
    case SDL_RENDER_TARGETS_RESET:
        run->presenter.invalidate();
        run->lastPresent = -kPresentMicroseconds;
        break;
    case SDL_KEYDOWN:
        handleKey(event.key);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            int x = 0, y = 0;
            if (run->presenter.screenPointAt(event.button.x, event.button.y, &x, &y)) {
                coredll::tapScreen(x, y);
            }
        }
        break;
    case SDL_MOUSEMOTION:
        trackPointer(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEWHEEL:
        handleWheel(event.wheel);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        run->gamepad.handleDeviceEvent(event);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        handlePadButton(event.cbutton);
        break;
    default:
        break;
    }
}

// --- the run's timeline (script, screenshots, --frames) ------------------------------------------

void performDueActions() {
    emulator::performDueActions(run->timeline, *run->options, closeProgram);
}

// --- idling --------------------------------------------------------------------------------------

// Presents when due, waits for the next host event until the deadline (never spinning), then
// handles every event that is queued and whatever else is due. True when the program has
// something new to handle: a host event, a close signal or a scripted event.
bool serviceUntil(std::int64_t deadline) {
    presentIfDue();
    SDL_Event event;
    bool arrived = false;
    const std::int64_t microseconds = deadline - machine::nowMicroseconds();
    // The event wait counts whole milliseconds on a millisecond clock and may run on by up to
    // one: it stops short of the deadline, and the last stretch is slept to the microsecond.
    if (microseconds >= kPreciseWaitMicroseconds) {
        const std::int64_t coarse = (microseconds - kPreciseWaitMicroseconds) / 1000 + 1;
        arrived = SDL_WaitEventTimeout(&event,
                                       static_cast<int>(std::min<std::int64_t>(coarse, 1000))) != 0;
    } else {
        if (microseconds > 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
        }
        arrived = SDL_PollEvent(&event) != 0;
    }
    if (arrived) {
        handleEvent(event);
        while (SDL_PollEvent(&event) != 0) {
            handleEvent(event);
        }
    }
    if (run->rendezvous.takeComeForwardRequests()) {
        run->presenter.raise();
    }
    const bool closing = takeCloseSignal();
    if (closing) {
        closeProgram();
    }
    updateTilt();
    const Timeline::Action* pending = run->timeline.next();
    performDueActions();
    return arrived || closing || run->timeline.next() != pending;
}

// The last stretch before a frame is due, watching the clock: a sleeper is woken late by the
// host's timer and scheduler, some 80 us at the median and 200 us at the 99th percentile on a busy
// machine, and each frame that starts late pushes every later one back.
void waitOnCpuUntil(std::int64_t time) {
    while (machine::nowMicroseconds() < time) {
    }
}

std::int64_t untilNextDeadline() {
    std::int64_t now = machine::nowMicroseconds();
    std::int64_t wait = kLongestWaitMicroseconds;
    if (const Timeline::Action* next = run->timeline.next()) {
        wait = std::min(wait, next->time - now);
    }
    if (run->shake.active(now)) {
        wait = std::min(wait, kPresentMicroseconds);
    }
    return wait;
}

// The soonest of the deadline and whatever else falls due before it.
std::int64_t nextDeadline(std::int64_t deadline) {
    return std::min(deadline, machine::nowMicroseconds() + untilNextDeadline());
}

void onIdle(coredll::IdleReason reason, DWORD milliseconds) {
    const std::int64_t now = machine::nowMicroseconds();
    if (reason == coredll::IdleReason::WaitMessage) {
        serviceUntil(now + std::max<std::int64_t>(untilNextDeadline(), 1000));
        return;
    }
    // Sleep(0) in the program's loop yields until its next frame is due, or until it has
    // something to handle.
    if (milliseconds == 0) {
        const std::int64_t wake = run->pacer.wakeTime(coredll::takeCounterReads(), now);
        const std::int64_t rise = wake - kWakeEarlyMicroseconds;
        bool something = false;
        while (!(something = serviceUntil(nextDeadline(rise))) &&
               machine::nowMicroseconds() < rise) {
        }
        if (!something) {
            waitOnCpuUntil(wake);
        }
        return;
    }
    const std::int64_t deadline = now + static_cast<std::int64_t>(milliseconds) * 1000;
    do {
        serviceUntil(nextDeadline(deadline));
    } while (machine::nowMicroseconds() < deadline);
}

// --- device hooks --------------------------------------------------------------------------------

void playNotes(const SmiHapticsNote* notes, std::uint32_t count) {
    std::uint32_t duration = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        duration = std::min<std::uint32_t>(duration + notes[i].durationMs, 10000);
    }
    std::uint8_t strength = count > 0 ? notes[0].strength : 0;
    if (!run->gamepad.rumble(strength, duration)) {
        run->shake.start(machine::nowMicroseconds());
    }
}

void turnLedOn(std::uint32_t, const SmiLedPattern& pattern) {
    run->gamepad.setLed(pattern.color);
}

void publishWindow(const std::u16string& className, const std::u16string& title) {
    run->rendezvous.publish(className, title);
}

// Looking is also taking: a window nobody else has is this process's from now on, so that of
// copies started at the same moment exactly one goes on to create it.
bool findWindow(const std::u16string& className, const std::u16string& title) {
    return run->rendezvous.claim(className, title) == sdl::Rendezvous::Claim::Theirs;
}

void bringWindowForward(const std::u16string& className, const std::u16string& title) {
    std::string name = machine::utf8FromUtf16(title);
    if (!run->rendezvous.askToComeForward(className, title)) {
        std::fprintf(stderr, "emulator: \"%s\" is already running but did not answer\n",
                     name.c_str());
    } else if (run->options->level.empty()) {
        std::fprintf(stderr, "emulator: \"%s\" is already running; brought its window forward\n",
                     name.c_str());
    } else {
        // One handheld runs one copy, and the running one plays on with the level it has.
        std::fprintf(stderr,
                     "emulator: \"%s\" is already running; brought its window forward: it keeps "
                     "its level, so close it to play %s\n",
                     name.c_str(), run->options->level.c_str());
    }
}

void setUpDevice(const Options& options) {
    handset::DeviceProfile& profile = handset::deviceProfile();
    if (!options.accelerometerRefused && (options.mouseTilt || run->gamepad.hasAccelerometer())) {
        profile.hasAccelerometer = true;
    }
}

// --- the contract --------------------------------------------------------------------------------

bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// Only the desktop's own window systems count: SDL would otherwise fall back to drivers that show
// nothing on the desktop (off-screen, the console's frame buffer).
bool openDisplay() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); // the emulator closes the program on signals
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
        const char* drivers =
            named("WAYLAND_DISPLAY") ? (named("DISPLAY") ? "wayland,x11" : "wayland") : "x11";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
    }
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// The program opens this library only when a display is named.
bool available() {
    return openDisplay();
}

#ifdef __linux__
// The scheduler's attributes as sched_setattr takes them (the C library offers no declaration).
struct SchedulingAttributes {
    std::uint32_t size;
    std::uint32_t policy;
    std::uint64_t flags;
    std::int32_t nice;
    std::uint32_t priority;
    std::uint64_t runtime; // for the normal policy: the slice asked for, in nanoseconds
    std::uint64_t deadline;
    std::uint64_t period;
};
constexpr std::uint64_t kSliceNanoseconds = 100000;
#endif

// The kernel may let a sleep run on by its timer slack (50 us unless set) to save wake-ups; the
// program's frames are due to the microsecond, and the pacer already wakes it only when needed.
// A short slice (no privilege needed; kernels before 6.12 ignore it) lets the woken program take
// a busy processor from a long-running task instead of waiting out that task's slice, the few
// milliseconds by which frames were late under load; it gets no larger share of the processor.
void wakeOnTime() {
#ifdef __linux__
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    SchedulingAttributes attributes{};
    attributes.size = sizeof attributes;
    attributes.policy = SCHED_OTHER;
    attributes.nice = getpriority(PRIO_PROCESS, 0); // whatever niceness the player started it with
    attributes.runtime = kSliceNanoseconds;
    syscall(SYS_sched_setattr, 0, &attributes, 0U);
#endif
}

// The display is gone and so is the window: say so, leave no socket behind for the next start and
// keep the trace; no teardown may touch the window system now.
void reportLostDisplay(const char* displayName) {
    std::fprintf(stderr, "emulator: lost the connection to the display %s; the run ends\n",
                 displayName);
    if (run) {
        run->rendezvous.withdraw();
    }
    machine::closeTraceFile();
}

bool start(const Options& options, std::string& error) {
    if (!available()) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return false;
    }
    error = sdl::Presenter::sizeProblem(options.scale);
    if (!error.empty()) {
        return false; // refused like any value that does not fit, before the program starts
    }
    machine::setClockMode(machine::ClockMode::Real);
    machine::resetClock();
    wakeOnTime();
    run = std::make_unique<WindowedRun>(options);
    sdl::endRunWhenDisplayIsLost(reportLostDisplay);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        run->gamepad.openFirst();
    }
    setUpDevice(options);
    return true;
}

void finish() {
    dropRemainingActions(run->timeline, *run->options);
    run.reset(); // closes the window and the pad
    // The process ends next, which closes the display connection. A full SDL_Quit would unload the
    // window system's libraries with allocations they never freed, hiding where those came from.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

Backend makeBackend() {
    Backend backend;
    backend.name = "sdl";
    backend.available = available;
    backend.start = start;
    backend.finish = finish;
    backend.idle = onIdle;
    backend.playNotes = playNotes;
    backend.turnLedOn = turnLedOn;
    backend.foreignWindows.publish = publishWindow;
    backend.foreignWindows.find = findWindow;
    backend.foreignWindows.bringForward = bringWindowForward;
    return backend;
}

} // namespace
} // namespace emulator

const emulator::Backend* emulatorWindowBackend() {
    static const emulator::Backend backend = emulator::makeBackend();
    return &backend;
}

const char* emulatorWindowError() {
    return SDL_GetError();
}
