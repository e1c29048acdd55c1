#include "ForeignWindows.h"

#include <cstdint>

namespace machine {
namespace {

ForeignWindowHooks hooks;

// The handle of the most recently found foreign window: the address of this object, which no
// window of this process can have. Its natural alignment (at least two) lets the low-bit form map
// back onto it; an alignas below that is ill-formed and clang rejects it.
struct ForeignWindow {
    std::u16string className;
    std::u16string title;
} lastFound;
static_assert(alignof(ForeignWindow) >= 2, "the low-bit handle form needs an even address");
bool anyFound = false;

std::uintptr_t withoutLowBit(const void* window) {
    return reinterpret_cast<std::uintptr_t>(window) & ~static_cast<std::uintptr_t>(1);
}

} // namespace

void setForeignWindowHooks(const ForeignWindowHooks& newHooks) {
    hooks = newHooks;
}

void publishWindow(const std::u16string& className, const std::u16string& title) {
    if (hooks.publish != nullptr)
        hooks.publish(className, title);
}

const void* findForeignWindow(const std::u16string& className, const std::u16string& title) {
    if (hooks.find == nullptr || !hooks.find(className, title))
        return nullptr;
    lastFound.className = className;
    lastFound.title = title;
    anyFound = true;
    return &lastFound;
}

bool isForeignWindow(const void* window) {
    return anyFound && withoutLowBit(window) == reinterpret_cast<std::uintptr_t>(&lastFound);
}

bool bringForeignWindowForward(const void* window) {
    if (!isForeignWindow(window))
        return false;
    if (hooks.bringForward != nullptr)
        hooks.bringForward(lastFound.className, lastFound.title);
    return true;
}

} // namespace machine
