/*
 * Hands out handle values by moving one cursor per kind through that kind's range. A cursor only
 * goes forward and there is no release, so a closed handle's value stays retired.
 */
#include "Handles.h"

#include <array>

namespace machine {
namespace {

std::uintptr_t firstGivenOut(HandleKind kind) {
    const HandleRange range = handleRange(kind);
    // The first value of a kind with a built-in handle is skipped: windows start at 0x00800004
    // because 0x00800000 is kForeignWindow.
    return hasBuiltInHandle(kind) ? range.first + range.step : range.first;
}

// The next value of each kind; never reset, so that a handle is never given out twice.
std::array<std::uintptr_t, kHandleKinds>& nextValues() {
    static std::array<std::uintptr_t, kHandleKinds> next = [] {
        std::array<std::uintptr_t, kHandleKinds> values{};
        for (std::size_t kind = 0; kind < kHandleKinds; ++kind) {
            values[kind] = firstGivenOut(static_cast<HandleKind>(kind));
        }
        return values;
    }();
    return next;
}

} // namespace

std::uintptr_t newHandle(HandleKind kind) {
    // Taken by reference, so the step below moves the shared cursor.
    std::uintptr_t& next = nextValues()[static_cast<std::size_t>(kind)];
    if (next >= handleRange(kind).end) {
        return 0;
    }
    const std::uintptr_t value = next;
    next += handleRange(kind).step;
    return value;
}

std::size_t handlesLeft(HandleKind kind) {
    const HandleRange range = handleRange(kind);
    const std::uintptr_t next = nextValues()[static_cast<std::size_t>(kind)];
    return next >= range.end ? 0 : static_cast<std::size_t>((range.end - next) / range.step);
}

} // namespace machine
