// The message queue of the program's one thread: posted messages in order, then the quit
// message, then paint requests, as the device hands them out.
#include "MessageQueue.h"

#include "WindowManager.h"

#include "machine/Clock.h"

#include <chrono>
#include <deque>
#include <thread>

namespace coredll {
namespace {

// controlHeld travels with the message, so the key state a program reads belongs to the input it
// is handling and not to input still waiting behind it.
struct QueuedMessage {
    MSG message;
    bool controlHeld;
};

struct Queue {
    std::deque<QueuedMessage> posted;
    bool quitPosted = false;
    int quitCode = 0;
    bool controlHeld = false; // as of the message retrieved last
};

Queue& queue() {
    static Queue theQueue;
    return theQueue;
}

IdleHandler idleHandler = nullptr;

bool inRange(UINT message, UINT first, UINT last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

// A null filter takes every message; otherwise only the window's own.
bool forWindow(HWND target, HWND filter) {
    return filter == nullptr || target == filter;
}

MSG stamped(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG record{};
    record.hwnd = window;
    record.message = message;
    record.wParam = wParam;
    record.lParam = lParam;
    record.time = static_cast<DWORD>(machine::nowMilliseconds());
    return record;
}

// Messages posted to a window that has since been destroyed are dropped (window handles are never
// given twice, so none is taken for a newer window's).
bool takePosted(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
    auto& posted = queue().posted;
    for (auto at = posted.begin(); at != posted.end(); ++at) {
        // erase returns the next element, so a run of stale messages goes in one pass, and the end
        // must be checked again afterwards. They are dropped even when the caller only peeks.
        while (at != posted.end() && at->message.hwnd != nullptr &&
               findWindow(at->message.hwnd) == nullptr) {
            at = posted.erase(at);
        }
        if (at == posted.end()) {
            return false;
        }
        if (forWindow(at->message.hwnd, filter) && inRange(at->message.message, first, last)) {
            *out = at->message;
            queue().controlHeld = at->controlHeld;
            if (remove) {
                posted.erase(at);
            }
            return true;
        }
    }
    return false;
}

// The window filter plays no part here, the message range does. The flag is cleared only on
// removal, so a peek leaves the same quit to be found again.
bool takeQuit(MSG* out, UINT first, UINT last, bool remove) {
    if (!queue().quitPosted || !inRange(WM_QUIT, first, last)) {
        return false;
    }
    *out = stamped(nullptr, WM_QUIT, static_cast<WPARAM>(queue().quitCode), 0);
    if (remove) {
        queue().quitPosted = false;
    }
    return true;
}

// Paint requests are not queued: a window that needs painting gets WM_PAINT whenever nothing
// else is waiting, until it has been painted.
bool takePaint(MSG* out, HWND filter, UINT first, UINT last) {
    if (!inRange(WM_PAINT, first, last)) {
        return false;
    }
    // Walks from the front, so of two windows waiting for paint the front one is served first.
    // needsPaint is left set here: BeginPaint clears it, and until then the same window is found
    // again.
    for (HWND handle : zOrder()) {
        Window* window = findWindow(handle);
        if (window != nullptr && window->visible && window->needsPaint &&
            forWindow(handle, filter)) {
            *out = stamped(handle, WM_PAINT, 0, 0);
            return true;
        }
    }
    return false;
}

} // namespace

void postInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool controlHeld) {
    queue().posted.push_back(QueuedMessage{stamped(window, message, wParam, lParam), controlHeld});
}

bool controlKeyDown() {
    return queue().controlHeld;
}

// Without a handler, WaitMessage does nothing at all, so a loop that waits must ask hasIdleHandler
// first, as GetMessageW does, or it would spin.
void idle(IdleReason reason, DWORD milliseconds) {
    if (idleHandler != nullptr) {
        idleHandler(reason, milliseconds);
    } else if (reason == IdleReason::Sleep) {
        if (machine::clockMode() == machine::ClockMode::Virtual) {
            // The clock takes microseconds: Sleep(250) advances it by 250000. The cast comes
            // before the multiplication because 32 bits would overflow above 4294967 ms, about 71
            // minutes.
            machine::advanceVirtualClock(static_cast<std::int64_t>(milliseconds) * 1000);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        }
    }
}

bool hasIdleHandler() {
    return idleHandler != nullptr;
}

void setIdleHandler(IdleHandler handler) {
    idleHandler = handler;
}

void resetMessageQueue() {
    queue() = Queue{};
    idleHandler = nullptr;
}

} // namespace coredll

using coredll::findWindow;

// A null window is accepted and gives a message that only a null filter takes; an unknown handle
// fails. The message carries the control state of the one retrieved last, since no new input came
// with it.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window != nullptr && findWindow(window) == nullptr) {
        return FALSE;
    }
    coredll::postInput(window, message, wParam, lParam, coredll::controlKeyDown());
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    // A second call before the quit is taken replaces the exit code, and still only one WM_QUIT
    // comes out.
    coredll::queue().quitPosted = true;
    coredll::queue().quitCode = exitCode;
}

BOOL PeekMessageW(LPMSG message, HWND window, UINT first, UINT last, UINT removeFlags) {
    if (message == nullptr) {
        return FALSE;
    }
    bool remove = (removeFlags & PM_REMOVE) != 0;
    // The || stops at the first source with a match, which sets the priority. takePaint gets no
    // remove flag because painting, not retrieval, ends a request.
    bool found = coredll::takePosted(message, window, first, last, remove) ||
                 coredll::takeQuit(message, first, last, remove) ||
                 coredll::takePaint(message, window, first, last);
    return found ? TRUE : FALSE;
}

BOOL GetMessageW(LPMSG message, HWND window, UINT first, UINT last) {
    if (message == nullptr) {
        return -1;
    }
    while (PeekMessageW(message, window, first, last, PM_REMOVE) == FALSE) {
        if (!coredll::hasIdleHandler()) {
            *message = MSG{};
            return -1;
        }
        coredll::idle(coredll::IdleReason::WaitMessage, 0);
    }
    return message->message == WM_QUIT ? FALSE : TRUE;
}

// The character goes to the back of the queue, so messages already waiting are handled before it.
// A key-up returns TRUE but makes no character.
BOOL TranslateMessage(const MSG* message) {
    if (message == nullptr || (message->message != WM_KEYDOWN && message->message != WM_KEYUP)) {
        return FALSE;
    }
    if (message->message == WM_KEYDOWN) {
        WPARAM key = message->wParam;
        WPARAM character = 0;
        if (key >= 'A' && key <= 'Z') {
            // Key C (67) gives 99, a small c, or 3 with control held.
            character = coredll::controlKeyDown() ? key - 'A' + 1 : key - 'A' + 'a';
        } else if ((key >= '0' && key <= '9') || key == VK_SPACE || key == VK_RETURN ||
                   key == VK_BACK || key == VK_TAB || key == VK_ESCAPE) {
            character = key;
        }
        if (character != 0) {
            coredll::postInput(message->hwnd, WM_CHAR, character, message->lParam,
                               coredll::controlKeyDown());
        }
    }
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* message) {
    if (message == nullptr) {
        return 0;
    }
    // A message without a window finds no procedure there and gives 0.
    return SendMessageW(message->hwnd, message->message, message->wParam, message->lParam);
}

void Sleep(DWORD milliseconds) {
    coredll::idle(coredll::IdleReason::Sleep, milliseconds);
}
