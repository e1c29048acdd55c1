// The message queue of the program's one thread, for the user-service files that feed it or wait on
// it. The queue reaches the window manager (to hand out paint requests), never the other way round.
#pragma once

#include <windows.h>

#include "IdleHook.h"

namespace coredll {

// Queues a message as input arrives: with the state of the control key at the time.
void postInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool controlHeld);
// Input state as of the message retrieved last, as GetKeyState reports it.
bool controlKeyDown();

// The idle handler (see setIdleHandler), for the message loops: GetMessageW and a modal dialog's.
void idle(IdleReason reason, DWORD milliseconds);
bool hasIdleHandler();

// Forgets every queued message and the idle handler (resetWindowSystem).
void resetMessageQueue();

} // namespace coredll
