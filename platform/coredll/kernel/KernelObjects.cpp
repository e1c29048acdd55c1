#include "KernelObjects.h"

#include <map>

namespace coredll {
namespace {

std::map<std::uintptr_t, std::unique_ptr<KernelObject>>& table() {
    static std::map<std::uintptr_t, std::unique_ptr<KernelObject>> objects;
    return objects;
}

// Multiples of 4 from 0x100 up, like the device; never 0 or INVALID_HANDLE_VALUE.
std::uintptr_t nextHandle = 0x100;

} // namespace

HANDLE registerKernelObject(std::unique_ptr<KernelObject> object) {
    std::uintptr_t value = nextHandle;
    nextHandle += 4;
    table()[value] = std::move(object);
    return reinterpret_cast<HANDLE>(value);
}

KernelObject* findKernelObject(HANDLE handle) {
    auto found = table().find(reinterpret_cast<std::uintptr_t>(handle));
    return found == table().end() ? nullptr : found->second.get();
}

bool closeKernelObject(HANDLE handle) {
    return table().erase(reinterpret_cast<std::uintptr_t>(handle)) != 0;
}

std::size_t openKernelObjectCount() {
    return table().size();
}

} // namespace coredll

BOOL CloseHandle(HANDLE handle) {
    return coredll::closeKernelObject(handle) ? TRUE : FALSE;
}
