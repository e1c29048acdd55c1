/*
 * Turns browser events and game pad polls into one queue of PageInput entries, kept in order of
 * arrival. The html5 callbacks and pollGamepads fill it through push, which also ends a wait for
 * input; takeInput empties it. The callbacks act on nothing themselves, they only record. One
 * finger at a time is tracked across touch events, while further fingers become taps. listenToPage
 * must run before events can arrive, and pollGamepads has to be called again and again, since a
 * press is found by comparing two polls.
 */
#include "PageInput.h"

#include "Page.h"

#include "emulator/Keys.h"

#include <emscripten/html5.h>

namespace emulator::web {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr int kPadButtonA = 0; // the standard mapping's bottom face button
constexpr int kPadLeft = 14;
constexpr int kPadRight = 15;

std::vector<PageInput> queued;

// The entry goes in before the wait is ended, so the woken program finds it in the queue.
void push(const PageInput& input) {
    queued.push_back(input);
    vantrel_page_input_arrived();
}
// What the last poll saw, in the order of kButtons; a press is a change from false to true.
bool padPressed[3] = {false, false, false};
bool following = false; // a finger is down
long followed = 0;      // its identifier

void queueKey(DeviceKey key, bool control) {
    PageInput input{PageInput::Kind::Key};
    input.virtualKey = key.virtualKey;
    input.scanCode = key.scanCode;
    input.control = control;
    push(input);
}

// A point with no place on the screen leaves x and y unset, so such a tap is dropped.
void queueTap(double cssX, double cssY) {
    PageInput input{PageInput::Kind::Tap};
    if (vantrel_page_screen_point(cssX, cssY, &input.x, &input.y)) {
        push(input);
    }
}

// Keys the handheld has are taken from the page (no scrolling, no browser shortcut); others are
// left to the browser.
EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
    DeviceKey key = keyWithPageCode(event->code);
    if (key.virtualKey == 0) {
        return EM_FALSE;
    }
    queueKey(key, event->ctrlKey != 0);
    return EM_TRUE;
}

// Only the main button taps; the others stay with the browser, its context menu among them.
EM_BOOL onMouseDown(int, const EmscriptenMouseEvent* event, void*) {
    if (event->button != 0) {
        return EM_FALSE;
    }
    queueTap(event->targetX, event->targetY);
    return EM_TRUE;
}

// A finger that comes down off the screen is dropped and no longer followed, so its later moves
// and lift are ignored and the next finger can be followed. Moves and lifts are queued even off
// the screen, because the backend needs the lift to end a touch it has begun.
void queueFinger(PageInput::Kind kind, const EmscriptenTouchPoint& touch, bool cancelled) {
    PageInput input{kind};
    input.cancelled = cancelled;
    bool onScreen = vantrel_page_screen_point(touch.targetX, touch.targetY, &input.x, &input.y);
    if (onScreen || kind != PageInput::Kind::FingerDown) {
        push(input);
    } else {
        following = false;
    }
}

// Taken, so the browser neither scrolls nor zooms nor sends the mouse events of a tap after it.
// The first finger down is followed until it lifts; others tap.
EM_BOOL onTouchStart(int, const EmscriptenTouchEvent* event, void*) {
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The event also lists fingers that were already down; without this test a resting finger
        // would tap again whenever another one lands.
        if (!touch.isChanged) {
            continue;
        }
        if (following) {
            queueTap(touch.targetX, touch.targetY);
            continue;
        }
        // Set before queueFinger, which clears it again when the finger is off the screen.
        following = true;
        followed = touch.identifier;
        queueFinger(PageInput::Kind::FingerDown, touch, false);
    }
    return EM_TRUE;
}

EM_BOOL onTouchMove(int, const EmscriptenTouchEvent* event, void*) {
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (following && touch.isChanged && touch.identifier == followed) {
            queueFinger(PageInput::Kind::FingerMove, touch, false);
        }
    }
    return EM_TRUE;
}

EM_BOOL onTouchEnd(int type, const EmscriptenTouchEvent* event, void*) {
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The identifier stays in followed after a lift, so following has to be tested too.
        if (following && touch.isChanged && touch.identifier == followed) {
            queueFinger(PageInput::Kind::FingerUp, touch, type == EMSCRIPTEN_EVENT_TOUCHCANCEL);
            following = false;
        }
    }
    return EM_TRUE;
}

// A purely sideways turn has no direction to report and is left to the browser.
EM_BOOL onWheel(int, const EmscriptenWheelEvent* event, void*) {
    if (event->deltaY == 0) {
        return EM_FALSE;
    }
    PageInput input{PageInput::Kind::Wheel};
    input.wheelUp = event->deltaY < 0;
    push(input);
    return EM_TRUE;
}

// A reading with a part absent or not finite is no reading (the page checks; see Page.h).
void onMotion(double x, double y, double z) {
    PageInput input{PageInput::Kind::Motion};
    input.motion[0] = static_cast<float>(x);
    input.motion[1] = static_cast<float>(y);
    input.motion[2] = static_cast<float>(z);
    push(input);
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    PageInput input{PageInput::Kind::Visibility};
    input.visible = event->hidden == 0;
    push(input);
    return EM_FALSE;
}

} // namespace

// Keys are heard on the window, wherever the focus is; mouse, touch and wheel only on the canvas,
// so the rest of the page keeps its own. A cancelled touch shares onTouchEnd, which tells it apart
// by the event type.
void listenToPage() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKeyDown);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, onMouseDown);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, onTouchStart);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, onTouchMove);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, onTouchEnd);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, onTouchEnd);
    emscripten_set_wheel_callback(kCanvas, nullptr, EM_TRUE, onWheel);
    vantrel_page_listen_to_motion(onMotion);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, onVisibility);
}

// The pad's A button is the action key, the left and right of its direction pad the arrow keys;
// each press counts once.
void pollGamepads() {
    // The sample is the snapshot that the count and status calls below read, so it has to come
    // first.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) {
        return;
    }
    EmscriptenGamepadEvent pad{};
    bool found = false;
    for (int i = 0, count = emscripten_get_num_gamepads(); i < count && !found; ++i) {
        found =
            emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected;
    }
    constexpr int kButtons[3] = {kPadButtonA, kPadLeft, kPadRight};
    const DeviceKey keys[3] = {keyWithPageCode("Enter"), keyWithPageCode("ArrowLeft"),
                               keyWithPageCode("ArrowRight")};
    for (int b = 0; b < 3; ++b) {
        // With no pad connected each button counts as up, so one held while the pad reconnects is
        // a new press. The numButtons test skips buttons that a smaller pad lacks.
        bool down = found && kButtons[b] < pad.numButtons && pad.digitalButton[kButtons[b]];
        if (down && !padPressed[b]) {
            queueKey(keys[b], false);
        }
        padPressed[b] = down;
    }
}

// The swap empties the queue before the caller handles anything, so input arriving meanwhile is
// kept for the next call.
std::vector<PageInput> takeInput() {
    std::vector<PageInput> taken;
    taken.swap(queued);
    return taken;
}

bool inputWaiting() {
    return !queued.empty();
}

} // namespace emulator::web
