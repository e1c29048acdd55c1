// The handset SDK on the desktop. A desktop has no accelerometer, optical mouse or wheel key (its
// notification LED is in Led.cpp); its haptic motor is the rumble of the first connected XInput
// controller, where the system has XInput and a controller is present. Without one the motor is
// absent too, so the program takes the same paths as on a handheld without these devices.
#include <HandsetSdk.h>

#include <windows.h>

#include <xinput.h>

namespace {

constexpr SMI_HANDLE kHapticsHandle = 0x4D01;
constexpr DWORD kControllers = 4;
constexpr WORD kMotorsPerStrength = 257; // 255 * 257 = 65535, the motors' full speed

typedef DWORD(WINAPI* GetStateProc)(DWORD, XINPUT_STATE*);
typedef DWORD(WINAPI* SetStateProc)(DWORD, XINPUT_VIBRATION*);

struct XInput {
    GetStateProc getState = nullptr;
    SetStateProc setState = nullptr;
};

// The library Windows ships from version 8 on, else the one it has shipped since Vista.
XInput LoadXInput() {
    HMODULE library = LoadLibraryW(L"xinput1_4.dll");
    if (library == nullptr) {
        library = LoadLibraryW(L"xinput9_1_0.dll");
    }
    XInput xinput;
    if (library != nullptr) {
        xinput.getState = reinterpret_cast<GetStateProc>(
            reinterpret_cast<void*>(GetProcAddress(library, "XInputGetState")));
        xinput.setState = reinterpret_cast<SetStateProc>(
            reinterpret_cast<void*>(GetProcAddress(library, "XInputSetState")));
    }
    return xinput;
}

const XInput& LoadedXInput() {
    static const XInput loaded = LoadXInput();
    return loaded;
}

// The first connected controller, or kControllers when there is none.
DWORD FindController() {
    if (LoadedXInput().getState == nullptr || LoadedXInput().setState == nullptr) {
        return kControllers;
    }
    for (DWORD index = 0; index < kControllers; ++index) {
        XINPUT_STATE state = {};
        if (LoadedXInput().getState(index, &state) == ERROR_SUCCESS) {
            return index;
        }
    }
    return kControllers;
}

DWORD rumblingController = kControllers;
HANDLE stopTimer = nullptr;
SMI_HANDLE openHandle = 0;

void Rumble(DWORD controller, WORD speed) {
    XINPUT_VIBRATION vibration = {speed, speed};
    LoadedXInput().setState(controller, &vibration);
}

void CALLBACK StopRumble(PVOID, BOOLEAN) {
    Rumble(rumblingController, 0);
}

void CancelStop() {
    if (stopTimer != nullptr) {
        DeleteTimerQueueTimer(nullptr, stopTimer, INVALID_HANDLE_VALUE);
        stopTimer = nullptr;
    }
}

template <typename Record> SMI_RESULT Absent(Record* out) {
    if (out != nullptr) {
        *out = Record{};
    }
    return SMI_ERROR_NOT_PRESENT;
}

} // namespace

extern "C" {

SMI_RESULT SmiAccelerometerGetCapabilities(SmiAccelerometerCapabilities* capabilities) {
    return Absent(capabilities);
}

SMI_RESULT SmiAccelerometerGetVector(SmiAccelerometerVector* vector) {
    return Absent(vector);
}

SMI_RESULT SmiOpticalMouseGetCapabilities(SmiOpticalMouseCapabilities* capabilities) {
    return Absent(capabilities);
}

SMI_RESULT SmiOpticalMouseSetMode(std::uint32_t) {
    return SMI_ERROR_NOT_PRESENT;
}

SMI_RESULT SmiKeyMsgIsFromWheelKey(std::uint32_t, std::uint32_t) {
    return 0;
}

// One note at a time, at its strength; start and end levels and ramps are not honoured.
SMI_RESULT SmiHapticsGetCapabilities(SmiHapticsCapabilities* capabilities) {
    if (FindController() == kControllers) {
        return Absent(capabilities);
    }
    if (capabilities == nullptr) {
        return SMI_ERROR_INVALID_ARGUMENT;
    }
    *capabilities = SmiHapticsCapabilities{1, 0, 0, 0};
    return SMI_SUCCESS;
}

SMI_RESULT SmiHapticsOpen(SMI_HANDLE* handle) {
    if (FindController() == kControllers) {
        return Absent(handle);
    }
    if (handle == nullptr) {
        return SMI_ERROR_INVALID_ARGUMENT;
    }
    openHandle = kHapticsHandle;
    *handle = openHandle;
    return SMI_SUCCESS;
}

// The note rumbles for its duration, repeated repeatCount more times; a new pattern replaces the
// one still playing.
SMI_RESULT SmiHapticsPlayNotes(SMI_HANDLE handle, std::uint32_t noteCount,
                               const SmiHapticsNote* notes, std::uint32_t repeatCount,
                               std::uint32_t) {
    if (handle == 0 || handle != openHandle) {
        return SMI_ERROR_INVALID_HANDLE;
    }
    if (notes == nullptr || noteCount != 1) {
        return SMI_ERROR_INVALID_ARGUMENT;
    }
    DWORD controller = FindController();
    if (controller == kControllers) {
        return SMI_ERROR_DEVICE_FAILURE;
    }
    CancelStop();
    rumblingController = controller;
    Rumble(controller, static_cast<WORD>(notes->strength * kMotorsPerStrength));
    unsigned long long total =
        static_cast<unsigned long long>(notes->durationMs) * (repeatCount + 1ull);
    DWORD duration = total < 0xFFFFFFFEull ? static_cast<DWORD>(total) : 0xFFFFFFFEu;
    CreateTimerQueueTimer(&stopTimer, nullptr, StopRumble, nullptr, duration, 0,
                          WT_EXECUTEONLYONCE);
    return SMI_SUCCESS;
}

SMI_RESULT SmiHapticsClose(SMI_HANDLE handle) {
    if (handle == 0 || handle != openHandle) {
        return SMI_ERROR_INVALID_HANDLE;
    }
    CancelStop();
    if (rumblingController != kControllers) {
        Rumble(rumblingController, 0);
    }
    openHandle = 0;
    return SMI_SUCCESS;
}

} // extern "C"
