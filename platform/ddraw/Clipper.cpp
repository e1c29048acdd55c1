/*
 * Keeps a clipper's reference count, deleting the object when it reaches zero, and forwards the
 * public interface's calls to the implementation.
 */
#include "Objects.h"

namespace ddraw {

ULONG Clipper::release() {
    // Kept in a local because the member is gone after the delete.
    const ULONG left = --references;
    if (left == 0) {
        delete this;
    }
    return left;
}

} // namespace ddraw

ULONG IDirectDrawClipper::AddRef() {
    return ddraw::impl(this)->addRef();
}
ULONG IDirectDrawClipper::Release() {
    return ddraw::impl(this)->release();
}

HRESULT IDirectDrawClipper::SetHWnd(DWORD, HWND window) {
    ddraw::impl(this)->setWindow(window);
    return DD_OK;
}
