// Where the emulator takes over while the program waits. Sleep(ms) hands control to the handler
// with (Sleep, ms). GetMessageW (and a modal dialog's loop) with an empty queue calls it with
// (WaitMessage, 0) again and again until a message is queued: the handler delivers the next input,
// advances the clock, or closes the program. Without a handler, Sleep advances the virtual clock
// (or sleeps in real mode) and a wait on an empty queue fails at once (GetMessageW returns -1, a
// modal dialog returns -1) instead of hanging.
#pragma once

#include <windows.h>

namespace coredll {

enum class IdleReason { Sleep, WaitMessage };
using IdleHandler = void (*)(IdleReason reason, DWORD milliseconds);
void setIdleHandler(IdleHandler handler);

} // namespace coredll
