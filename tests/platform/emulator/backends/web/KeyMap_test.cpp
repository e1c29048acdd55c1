// The page's key names (KeyboardEvent.code) as the handheld's keys; the map is plain C++, so it is
// tested natively while the rest of the browser backend is tested in Chromium.
#include "emulator/backends/web/KeyMap.h"

#include <gtest/gtest.h>

namespace {

TEST(WebKeyMap, PageKeysGiveTheDevicesVirtualKeysAndScanCodes) {
    struct {
        const char* code;
        std::uint32_t virtualKey, scanCode;
    } cases[] = {
        {"Enter", 0x0D, 0x1C},
        {"NumpadEnter", 0x0D, 0x1C},
        {"ArrowLeft", 0x25, 0x4B},
        {"ArrowRight", 0x27, 0x4D},
        {"ArrowUp", 0x26, 0x48},
        {"ArrowDown", 0x28, 0x50},
        {"Space", 0x20, 0x39},
        {"KeyA", 'A', 0x1E},
        {"KeyQ", 'Q', 0x10},
        {"KeyZ", 'Z', 0x2C},
        {"Digit1", '1', 0x02},
        {"Digit0", '0', 0x0B},
        {"F5", 0, 0},
        {"KeyAA", 0, 0},
        {"Key", 0, 0},
        {"Digit", 0, 0},
        {"keya", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        emulator::web::DeviceKey got = emulator::web::deviceKeyFor(c.code);
        SCOPED_TRACE(c.code);
        EXPECT_EQ(got.virtualKey, c.virtualKey);
        EXPECT_EQ(got.scanCode, c.scanCode);
    }
}

} // namespace
