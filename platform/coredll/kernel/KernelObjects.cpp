/*
 * Keeps open objects in one process-wide map from handle number to owning pointer: registering
 * moves an object in, a lookup lends a raw pointer that is good only until its handle is closed,
 * and closing erases the entry, which destroys the object.
 */
#include "KernelObjects.h"

#include "machine/Handles.h"

#include <map>

namespace coredll {
namespace {

std::map<std::uintptr_t, std::unique_ptr<KernelObject>>& table() {
    static std::map<std::uintptr_t, std::unique_ptr<KernelObject>> objects;
    return objects;
}

} // namespace

HANDLE registerKernelObject(std::unique_ptr<KernelObject> object) {
    const std::uintptr_t value = machine::newHandle(machine::HandleKind::KernelObject);
    if (value == 0) {
        return nullptr;
    }
    table()[value] = std::move(object);
    return reinterpret_cast<HANDLE>(value);
}

// CreateProcessW asks this for two before it forks, so a started program gets both its handles.
bool kernelHandlesLeft(std::size_t count) {
    return machine::handlesLeft(machine::HandleKind::KernelObject) >= count;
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
