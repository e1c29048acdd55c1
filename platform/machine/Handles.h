// The device's one handle space. Every handle value the stand-ins give out comes from here, each
// kind from a range of its own, so a handle of one kind is never a live handle of another, and no
// value is given out twice in a process: a stale or forged handle is simply not found.
#pragma once

#include <cstddef>
#include <cstdint>

namespace machine {

enum class HandleKind {
    KernelObject, // files, processes, threads
    RegistryKey,
    Accelerators,
    Icon,
    GdiObject, // device contexts and bitmaps
    Window,    // menu bars and dialogs are windows too
    Module,
};
constexpr std::size_t kHandleKinds = static_cast<std::size_t>(HandleKind::Module) + 1;

// A kind's values: first, first + step, ... below end. Steps of 4 leave the low bits free, as on
// the device (SetForegroundWindow uses the lowest); modules are 64 KB apart like load addresses.
// All of it lies below 0x80000000, where the registry's root keys are, on 32-bit hosts too.
// Kernel objects take the widest range: a cleared board opens its level file again every frame,
// and at 25 a second these values last half a year of play.
struct HandleRange {
    std::uintptr_t first;
    std::uintptr_t end;
    std::uintptr_t step;
};

// Indexed by HandleKind.
constexpr HandleRange kHandleRanges[] = {
    {0x20000000, 0x80000000, 4},       // kernel objects
    {0x00100000, 0x00200000, 4},       // registry keys
    {0x00200000, 0x00300000, 4},       // accelerators
    {0x00300000, 0x00400000, 4},       // icons
    {0x00400000, 0x00800000, 4},       // GDI objects
    {0x00800000, 0x01000000, 4},       // windows
    {0x10000000, 0x20000000, 0x10000}, // modules
};
static_assert(sizeof kHandleRanges / sizeof kHandleRanges[0] == kHandleKinds, "a range per kind");

constexpr HandleRange handleRange(HandleKind kind) {
    return kHandleRanges[static_cast<std::size_t>(kind)];
}

// Handles that exist before anything is opened, each the first value of its kind's range, which
// newHandle then never gives out: the program's own module, the stock white brush, and the one
// handle that stands for another process's window.
constexpr std::uintptr_t kProgramModule = handleRange(HandleKind::Module).first;
constexpr std::uintptr_t kWhiteBrush = handleRange(HandleKind::GdiObject).first;
constexpr std::uintptr_t kForeignWindow = handleRange(HandleKind::Window).first;
constexpr bool hasBuiltInHandle(HandleKind kind) {
    return kind == HandleKind::Module || kind == HandleKind::GdiObject ||
           kind == HandleKind::Window;
}

// The next value of the kind's range; 0 once the range is used up, and the open that asked for it
// fails as the API reports a failure.
std::uintptr_t newHandle(HandleKind kind);
// How many values newHandle(kind) can still give out.
std::size_t handlesLeft(HandleKind kind);

} // namespace machine
