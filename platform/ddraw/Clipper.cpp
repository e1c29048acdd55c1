/*
 * Forwards the clipper interface's calls to the object ddraw::impl yields; SetHWnd ignores its
 * flags and reports success.
 */
#include "Objects.h"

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
