// The handset SDK (HandsetSdk_1): accelerometer, optical mouse, wheel key, haptic motor and the
// notification LED. Every call returns a 32-bit result, SMI_SUCCESS (0) on success; the records
// are laid out byte for byte as the library reads and writes them.
#pragma once

#include <cstddef>
#include <cstdint>

typedef std::uint32_t SMI_RESULT;
typedef std::uint32_t SMI_HANDLE;

#define SMI_SUCCESS 0u
// SmiKeyMsgIsFromWheelKey's answer for a key of the wheel (0 for any other key).
#define SMI_KEY_FROM_WHEEL 1u
#define SMI_ERROR_NOT_PRESENT 0x80000001u
#define SMI_ERROR_INVALID_ARGUMENT 0x80000002u
#define SMI_ERROR_INVALID_HANDLE 0x80000003u
#define SMI_ERROR_DEVICE_FAILURE 0x80000004u

#define SMI_OPTICAL_MOUSE_MODE_KEYS 1u

struct SmiAccelerometerCapabilities {
    std::uint32_t axes;           // 0
    std::uint32_t rangeMilliG;    // 4
    std::uint32_t resolutionBits; // 8
    std::uint32_t sampleRateHz;   // 12
};

// Acceleration in g along the device's axes: x to the right, y towards the top, z out of the
// screen.
struct SmiAccelerometerVector {
    float x; // 0
    float y; // 4
    float z; // 8
};

struct SmiOpticalMouseCapabilities {
    std::uint32_t supportedModes; // 0: non-zero when the mouse can switch modes
    std::uint32_t resolution;     // 4
    std::uint32_t reserved8;      // 8
    std::uint32_t reserved12;     // 12
};

struct SmiLedCapabilities {
    std::uint32_t colorBits;     // 0
    std::uint32_t canBlink;      // 4
    std::uint32_t maxDurationMs; // 8
    std::uint32_t reserved12;    // 12
};

struct SmiHapticsCapabilities {
    std::uint32_t maxNotes;     // 0
    std::uint32_t notePeriodMs; // 4
    std::uint32_t levelControl; // 8: non-zero when start and end levels are honoured
    std::uint32_t rampControl;  // 12: non-zero when the ramp time is honoured
};

// One note of a haptic pattern.
struct SmiHapticsNote {
    std::uint8_t strength;    // 0
    std::uint8_t startLevel;  // 1
    std::uint8_t endLevel;    // 2
    std::uint8_t reserved3;   // 3
    std::uint32_t durationMs; // 4
    std::uint32_t reserved8;  // 8
    std::uint32_t reserved12; // 12
    std::uint32_t rampMs;     // 16
    std::uint32_t periodMs;   // 20
};

// A blink pattern for an LED; color is a COLORREF (0x00BBGGRR).
struct SmiLedPattern {
    std::uint32_t flags;       // 0
    std::uint32_t onTimeMs;    // 4
    std::uint32_t offTimeMs;   // 8
    std::uint32_t totalTimeMs; // 12
    std::uint32_t color;       // 16
};

static_assert(sizeof(SmiAccelerometerCapabilities) == 16, "accelerometer capabilities");
static_assert(sizeof(SmiAccelerometerVector) == 12, "accelerometer vector");
static_assert(offsetof(SmiAccelerometerVector, z) == 8, "accelerometer vector");
static_assert(sizeof(SmiOpticalMouseCapabilities) == 16, "optical mouse capabilities");
static_assert(sizeof(SmiLedCapabilities) == 16, "LED capabilities");
static_assert(sizeof(SmiHapticsCapabilities) == 16, "haptics capabilities");
static_assert(offsetof(SmiHapticsCapabilities, notePeriodMs) == 4, "haptics capabilities");
static_assert(offsetof(SmiHapticsCapabilities, levelControl) == 8, "haptics capabilities");
static_assert(offsetof(SmiHapticsCapabilities, rampControl) == 12, "haptics capabilities");
static_assert(sizeof(SmiHapticsNote) == 24, "haptics note");
static_assert(offsetof(SmiHapticsNote, endLevel) == 2, "haptics note");
static_assert(offsetof(SmiHapticsNote, durationMs) == 4, "haptics note");
static_assert(offsetof(SmiHapticsNote, rampMs) == 16, "haptics note");
static_assert(offsetof(SmiHapticsNote, periodMs) == 20, "haptics note");
static_assert(sizeof(SmiLedPattern) == 20, "LED pattern");
static_assert(offsetof(SmiLedPattern, color) == 16, "LED pattern");

extern "C" {

SMI_RESULT SmiAccelerometerGetCapabilities(SmiAccelerometerCapabilities* capabilities);
SMI_RESULT SmiAccelerometerGetVector(SmiAccelerometerVector* vector);

SMI_RESULT SmiOpticalMouseGetCapabilities(SmiOpticalMouseCapabilities* capabilities);
SMI_RESULT SmiOpticalMouseSetMode(std::uint32_t mode);

// SMI_KEY_FROM_WHEEL when the key-down (virtual key, scan code 0-255) came from the wheel key.
SMI_RESULT SmiKeyMsgIsFromWheelKey(std::uint32_t virtualKey, std::uint32_t scanCode);

SMI_RESULT SmiLedGetCapabilities(std::uint32_t led, SmiLedCapabilities* capabilities);
SMI_RESULT SmiLedTurnOn(std::uint32_t led, const SmiLedPattern* pattern);

SMI_RESULT SmiHapticsGetCapabilities(SmiHapticsCapabilities* capabilities);
SMI_RESULT SmiHapticsOpen(SMI_HANDLE* handle);
// Plays noteCount notes, repeatCount extra times.
SMI_RESULT SmiHapticsPlayNotes(SMI_HANDLE handle, std::uint32_t noteCount,
                               const SmiHapticsNote* notes, std::uint32_t repeatCount,
                               std::uint32_t flags);
SMI_RESULT SmiHapticsClose(SMI_HANDLE handle);

} // extern "C"
