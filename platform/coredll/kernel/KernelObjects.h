// The kernel's handle table: files, processes and threads are objects behind HANDLE values that
// CloseHandle releases. Handles come from the handle space, never host pointers, so a stale or
// forged handle is simply not found.
#pragma once

#include <windows.h>

#include <memory>

namespace coredll {

class KernelObject {
  public:
    virtual ~KernelObject() = default;
};

// The object's new handle; null (and the object destroyed) when the kernel's handles are used up.
HANDLE registerKernelObject(std::unique_ptr<KernelObject> object);
// Whether count more objects can be registered.
bool kernelHandlesLeft(std::size_t count);
// The object behind handle, or null when the handle is not open.
KernelObject* findKernelObject(HANDLE handle);
// Destroys the object; false when the handle is not open.
bool closeKernelObject(HANDLE handle);
// How many handles are open, so that leaks and stray closes show.
std::size_t openKernelObjectCount();

template <typename T> T* findKernelObjectOf(HANDLE handle) {
    return dynamic_cast<T*>(findKernelObject(handle));
}

} // namespace coredll
