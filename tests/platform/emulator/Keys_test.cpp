// The key table as each source of input names its keys: the page (KeyboardEvent.code) and a
// script. The host keys by scan code are tested with SDL's own names (backends/sdl).
#include "emulator/Keys.h"

#include <gtest/gtest.h>

namespace {

using emulator::keyNamedInScript;
using emulator::keyWithPageCode;

TEST(Keys, PageCodesAndScriptNamesGiveTheDevicesVirtualKeysAndScanCodes) {
    struct {
        emulator::DeviceKey (*lookUp)(std::string_view);
        const char* name;
        std::uint32_t virtualKey, scanCode; // 0, 0: no such key
    } cases[] = {
        {keyWithPageCode, "Enter", 0x0D, 0x1C},
        {keyWithPageCode, "NumpadEnter", 0x0D, 0x1C},
        {keyWithPageCode, "ArrowLeft", 0x25, 0x4B},
        {keyWithPageCode, "ArrowRight", 0x27, 0x4D},
        {keyWithPageCode, "ArrowUp", 0x26, 0x48},
        {keyWithPageCode, "ArrowDown", 0x28, 0x50},
        {keyWithPageCode, "Space", 0x20, 0x39},
        {keyWithPageCode, "KeyA", 'A', 0x1E},
        {keyWithPageCode, "KeyQ", 'Q', 0x10},
        {keyWithPageCode, "KeyZ", 'Z', 0x2C},
        {keyWithPageCode, "Digit1", '1', 0x02},
        {keyWithPageCode, "Digit0", '0', 0x0B},
        {keyWithPageCode, "F5", 0, 0},
        {keyWithPageCode, "KeyAA", 0, 0},
        {keyWithPageCode, "Key", 0, 0},
        {keyWithPageCode, "Digit", 0, 0},
        {keyWithPageCode, "keya", 0, 0},
        {keyWithPageCode, "", 0, 0},
        // A script names six keys, in any case; every other key it gives by its code.
        {keyNamedInScript, "RETURN", 0x0D, 0x1C},
        {keyNamedInScript, "return", 0x0D, 0x1C},
        {keyNamedInScript, "Left", 0x25, 0x4B},
        {keyNamedInScript, "UP", 0x26, 0x48},
        {keyNamedInScript, "space", 0x20, 0x39},
        {keyNamedInScript, "ESCAPE", 0, 0},
        {keyNamedInScript, "Enter", 0, 0},
        {keyNamedInScript, "A", 0, 0},
        {keyNamedInScript, "", 0, 0},
    };
    for (const auto& c : cases) {
        emulator::DeviceKey got = c.lookUp(c.name);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(got.virtualKey, c.virtualKey);
        EXPECT_EQ(got.scanCode, c.scanCode);
    }
    EXPECT_EQ(emulator::scriptKeyNames(), "RETURN, LEFT, RIGHT, UP, DOWN, SPACE");
}

} // namespace
