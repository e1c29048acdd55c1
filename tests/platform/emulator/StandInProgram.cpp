// A minimal device program for the emulator's own tests: one window, the game's kind of loop
// (messages first, a frame every 40 ms, Sleep(0) while waiting, blocking while inactive), and a
// trace record for every frame and input it sees.
#include "machine/Trace.h"

#include <windows.h>

namespace {

bool active = true;

LRESULT CALLBACK StandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        machine::TraceRecord("Key")
            .integer("key", static_cast<std::int64_t>(wParam))
            .integer("scan", (lParam >> 16) & 0xFF);
        return 0;
    case WM_LBUTTONDOWN:
        machine::TraceRecord("Tap").integer("x", LOWORD(lParam)).integer("y", HIWORD(lParam));
        return 0;
    case WM_ACTIVATE:
        active = LOWORD(wParam) != WA_INACTIVE;
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = StandInProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = TEXT("STANDIN");
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, TEXT("STANDIN"), TEXT("Stand-in"), WS_VISIBLE, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                  instance, nullptr);
    ShowWindow(window, showCommand);
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    LONGLONG next = 0;
    MSG message{};
    for (;;) {
        if (!active) {
            if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
                break;
            }
            DispatchMessageW(&message);
            continue;
        }
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                break;
            }
            DispatchMessageW(&message);
            continue;
        }
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        if (next > now.QuadPart) {
            Sleep(0);
            continue;
        }
        machine::TraceRecord("Frame");
        next = now.QuadPart + frequency.QuadPart / 25;
    }
    // A distinctive exit code, so the test sees that main returns what WinMain returned.
    return static_cast<int>(message.wParam) + 7;
}
