// SDL's scan codes are USB keyboard usages, which the key table answers.
#include "emulator/Keys.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

namespace {

// Return and keypad Enter share the pair 0x0D and 0x1C, so the result can't tell them apart. F5
// and the unknown code expect 0 for both values, the answer for a key without a mapping.
TEST(ScanCodeKeys, HostKeysGiveTheDevicesVirtualKeysAndScanCodes) {
    struct {
        SDL_Scancode key;
        std::uint32_t virtualKey, scanCode;
    } cases[] = {
        {SDL_SCANCODE_RETURN, 0x0D, 0x1C}, {SDL_SCANCODE_KP_ENTER, 0x0D, 0x1C},
        {SDL_SCANCODE_LEFT, 0x25, 0x4B},   {SDL_SCANCODE_RIGHT, 0x27, 0x4D},
        {SDL_SCANCODE_UP, 0x26, 0x48},     {SDL_SCANCODE_DOWN, 0x28, 0x50},
        {SDL_SCANCODE_SPACE, 0x20, 0x39},  {SDL_SCANCODE_A, 'A', 0x1E},
        {SDL_SCANCODE_Q, 'Q', 0x10},       {SDL_SCANCODE_Z, 'Z', 0x2C},
        {SDL_SCANCODE_1, '1', 0x02},       {SDL_SCANCODE_9, '9', 0x0A},
        {SDL_SCANCODE_0, '0', 0x0B},       {SDL_SCANCODE_ESCAPE, 0x1B, 0x01},
        {SDL_SCANCODE_DELETE, 0x2E, 0x53}, {SDL_SCANCODE_F5, 0, 0},
        {SDL_SCANCODE_UNKNOWN, 0, 0},
    };
    for (const auto& c : cases) {
        // The SDL value goes in unconverted, which works because its numbering is the USB usage
        // numbering.
        emulator::DeviceKey got = emulator::keyWithUsbUsage(c.key);
        SCOPED_TRACE(static_cast<int>(c.key));
        EXPECT_EQ(got.virtualKey, c.virtualKey);
        EXPECT_EQ(got.scanCode, c.scanCode);
    }
}

} // namespace
