#include "ForeignWindows.h"

#include "Handles.h"

#include <cstdint>

namespace machine {
namespace {

ForeignWindowHooks hooks;

// The most recently found foreign window, which kForeignWindow stands for: a handle no window of
// this process can have, with its low bit free.
struct ForeignWindow {
    std::u16string className;
    std::u16string title;
} lastFound;
bool anyFound = false;

std::uintptr_t withoutLowBit(const void* window) {
    return reinterpret_cast<std::uintptr_t>(window) & ~static_cast<std::uintptr_t>(1);
}

} // namespace

void setForeignWindowHooks(const ForeignWindowHooks& newHooks) {
    hooks = newHooks;
}

void publishWindow(const std::u16string& className, const std::u16string& title) {
    if (hooks.publish != nullptr) {
        hooks.publish(className, title);
    }
}

const void* findForeignWindow(const std::u16string& className, const std::u16string& title) {
    if (hooks.find == nullptr || !hooks.find(className, title)) {
        return nullptr;
    }
    lastFound.className = className;
    lastFound.title = title;
    anyFound = true;
    return reinterpret_cast<const void*>(kForeignWindow);
}

bool isForeignWindow(const void* window) {
    return anyFound && withoutLowBit(window) == kForeignWindow;
}

bool bringForeignWindowForward(const void* window) {
    if (!isForeignWindow(window)) {
        return false;
    }
    if (hooks.bringForward != nullptr) {
        hooks.bringForward(lastFound.className, lastFound.title);
    }
    return true;
}

} // namespace machine
