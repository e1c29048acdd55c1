// A window class whose procedure records every message and can be given extra behaviour per
// test, on a freshly reset window system, with the emulator's controls that tests drive it by.
#pragma once

#include "coredll/user/ChromeView.h"
#include "coredll/user/DeviceInput.h"
#include "coredll/user/IdleHook.h"
#include "coredll/user/Reset.h"
#include "coredll/user/ScreenLayout.h"
#include "coredll/user/WindowManager.h"
#include "machine/Screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace wintest {

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Received>& received() {
    static std::vector<Received> log;
    return log;
}

// Runs before the default handling; returning true means handled (result 0).
inline std::function<bool(HWND, UINT, WPARAM, LPARAM)>& behaviour() {
    static std::function<bool(HWND, UINT, WPARAM, LPARAM)> hook;
    return hook;
}

inline LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    received().push_back(Received{window, message, wParam, lParam});
    if (behaviour() && behaviour()(window, message, wParam, lParam)) {
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

inline std::vector<UINT> messagesTo(HWND window) {
    std::vector<UINT> messages;
    for (const Received& entry : received()) {
        if (entry.window == window) {
            messages.push_back(entry.message);
        }
    }
    return messages;
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        coredll::resetWindowSystem();
        coredll::setScreenSize(240, 320);
        received().clear();
        behaviour() = nullptr;
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = recordingProc;
        windowClass.lpszClassName = u"TESTCLASS";
        ASSERT_NE(RegisterClassW(&windowClass), 0);
    }
    void TearDown() override {
        behaviour() = nullptr;
        coredll::resetWindowSystem();
    }

    HWND create(LPCWSTR title, DWORD style = WS_VISIBLE, HWND owner = nullptr) {
        return CreateWindowExW(0, u"TESTCLASS", title, style, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, nullptr, nullptr);
    }

    // Dispatches everything queued without waiting; the messages other than paint requests.
    std::vector<MSG> drain() {
        std::vector<MSG> messages;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message != WM_PAINT) {
                messages.push_back(message);
            }
            DispatchMessageW(&message);
        }
        return messages;
    }

    // Dispatches everything queued (paint requests included) without waiting.
    void pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
};

} // namespace wintest
