// Top-level windows of other emulated processes of the same user. A second copy of a program looks
// for the first by class and title and asks it to come forward. A backend that can reach other
// processes installs the hooks; without them no other process exists.
#pragma once

#include <string>

namespace machine {

struct ForeignWindowHooks {
    // Makes a top-level window of this process findable by the other processes.
    void (*publish)(const std::u16string& className, const std::u16string& title) = nullptr;
    // True when another process has published a window with this class and title. When none has,
    // the hook may reserve the window for this process, so that of processes looking at the same
    // moment only one is told that there is none.
    bool (*find)(const std::u16string& className, const std::u16string& title) = nullptr;
    // Asks the process that published it to bring that window forward.
    void (*bringForward)(const std::u16string& className, const std::u16string& title) = nullptr;
};
void setForeignWindowHooks(const ForeignWindowHooks& hooks);

// For the window manager. CreateWindowExW of a top-level window with a class calls publishWindow.
// FindWindowW, when no window of this process matches both class and title, asks
// findForeignWindow; its non-null result is a handle standing for the other process's window.
// SetForegroundWindow with such a handle (its low bit is ignored) calls
// bringForeignWindowForward, which returns false for any handle that is not foreign.
void publishWindow(const std::u16string& className, const std::u16string& title);
const void* findForeignWindow(const std::u16string& className, const std::u16string& title);
bool isForeignWindow(const void* window);
bool bringForeignWindowForward(const void* window);

} // namespace machine
