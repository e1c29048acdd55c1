/*
 * Finds a device key from any of the names that input sources use. One constant table holds a row
 * per host key, and each lookup passes its own test to firstKey, which scans the rows in order and
 * returns the device key of the first match. Several rows may share one device key, but a name,
 * code or usage should stand in one row only, because a later duplicate would never be reached.
 */
#include "Keys.h"

#include "machine/CaseFold.h"

#include <cstdint>

namespace emulator {
namespace {

// A row ties one host key to one device key. Enter and NumpadEnter are separate rows with the same
// pair, 0x0D and 0x1C, so the program cannot tell them apart.
struct Key {
    const char* scriptName; // what a script's "key NAME" calls it; null: scripts give its code
    const char* pageCode;   // the page's KeyboardEvent.code
    std::uint8_t usbUsage;  // the USB keyboard usage, which SDL's scan codes are
    DeviceKey device;
};

// clang-format off
constexpr Key kKeys[] = {
    {"RETURN", "Enter", 0x28, {0x0D, 0x1C}},
    {nullptr, "NumpadEnter", 0x58, {0x0D, 0x1C}},
    {"LEFT", "ArrowLeft", 0x50, {0x25, 0x4B}},
    {"RIGHT", "ArrowRight", 0x4F, {0x27, 0x4D}},
    {"UP", "ArrowUp", 0x52, {0x26, 0x48}},
    {"DOWN", "ArrowDown", 0x51, {0x28, 0x50}},
    {"SPACE", "Space", 0x2C, {0x20, 0x39}},
    {nullptr, "Escape", 0x29, {0x1B, 0x01}},
    {nullptr, "Backspace", 0x2A, {0x08, 0x0E}},
    {nullptr, "Tab", 0x2B, {0x09, 0x0F}},
    {nullptr, "Home", 0x4A, {0x24, 0x47}},
    {nullptr, "End", 0x4D, {0x23, 0x4F}},
    {nullptr, "PageUp", 0x4B, {0x21, 0x49}},
    {nullptr, "PageDown", 0x4E, {0x22, 0x51}},
    {nullptr, "Insert", 0x49, {0x2D, 0x52}},
    {nullptr, "Delete", 0x4C, {0x2E, 0x53}},
    // The letter and digit keys carry their own character as the virtual key.
    {nullptr, "KeyA", 0x04, {'A', 0x1E}},
    {nullptr, "KeyB", 0x05, {'B', 0x30}},
    {nullptr, "KeyC", 0x06, {'C', 0x2E}},
    {nullptr, "KeyD", 0x07, {'D', 0x20}},
    {nullptr, "KeyE", 0x08, {'E', 0x12}},
    {nullptr, "KeyF", 0x09, {'F', 0x21}},
    {nullptr, "KeyG", 0x0A, {'G', 0x22}},
    {nullptr, "KeyH", 0x0B, {'H', 0x23}},
    {nullptr, "KeyI", 0x0C, {'I', 0x17}},
    {nullptr, "KeyJ", 0x0D, {'J', 0x24}},
    {nullptr, "KeyK", 0x0E, {'K', 0x25}},
    {nullptr, "KeyL", 0x0F, {'L', 0x26}},
    {nullptr, "KeyM", 0x10, {'M', 0x32}},
    {nullptr, "KeyN", 0x11, {'N', 0x31}},
    {nullptr, "KeyO", 0x12, {'O', 0x18}},
    {nullptr, "KeyP", 0x13, {'P', 0x19}},
    {nullptr, "KeyQ", 0x14, {'Q', 0x10}},
    {nullptr, "KeyR", 0x15, {'R', 0x13}},
    {nullptr, "KeyS", 0x16, {'S', 0x1F}},
    {nullptr, "KeyT", 0x17, {'T', 0x14}},
    {nullptr, "KeyU", 0x18, {'U', 0x16}},
    {nullptr, "KeyV", 0x19, {'V', 0x2F}},
    {nullptr, "KeyW", 0x1A, {'W', 0x11}},
    {nullptr, "KeyX", 0x1B, {'X', 0x2D}},
    {nullptr, "KeyY", 0x1C, {'Y', 0x15}},
    {nullptr, "KeyZ", 0x1D, {'Z', 0x2C}},
    {nullptr, "Digit1", 0x1E, {'1', 0x02}},
    {nullptr, "Digit2", 0x1F, {'2', 0x03}},
    {nullptr, "Digit3", 0x20, {'3', 0x04}},
    {nullptr, "Digit4", 0x21, {'4', 0x05}},
    {nullptr, "Digit5", 0x22, {'5', 0x06}},
    {nullptr, "Digit6", 0x23, {'6', 0x07}},
    {nullptr, "Digit7", 0x24, {'7', 0x08}},
    {nullptr, "Digit8", 0x25, {'8', 0x09}},
    {nullptr, "Digit9", 0x26, {'9', 0x0A}},
    {nullptr, "Digit0", 0x27, {'0', 0x0B}},
};
// clang-format on

template <typename Matches> DeviceKey firstKey(Matches matches) {
    // A linear scan in table order, so the order decides only when two rows match.
    for (const Key& key : kKeys) {
        if (matches(key)) {
            return key.device;
        }
    }
    // Callers recognise an unknown key by the zero virtual key, so no row may use 0 there.
    return {0, 0};
}

} // namespace

// Rows without a script name must be skipped before the comparison, since a std::string cannot be
// built from null. The wanted name is folded once, outside the scan: "left" and "LEFT" both give
// 0x25 and 0x4B.
DeviceKey keyNamedInScript(std::string_view name) {
    const std::string folded = machine::foldCase(std::string(name));
    return firstKey([&](const Key& key) {
        return key.scriptName != nullptr &&
               machine::foldCase(std::string(key.scriptName)) == folded;
    });
}

// Page codes are compared exactly, case included: "KeyA" is found and "keya" is not.
DeviceKey keyWithPageCode(std::string_view code) {
    return firstKey([&](const Key& key) { return code == key.pageCode; });
}

// The usage stays an int and the table's byte is widened for the comparison, so a negative number
// or one above 255 matches nothing instead of wrapping onto a real key. For example 0x50 gives the
// left arrow, 0x25 and 0x4B.
DeviceKey keyWithUsbUsage(int usage) {
    return firstKey([&](const Key& key) { return usage == key.usbUsage; });
}

// Built from the table in its order, so a row that gains a script name shows up in the messages
// too. Now it gives "RETURN, LEFT, RIGHT, UP, DOWN, SPACE".
std::string scriptKeyNames() {
    std::string names;
    for (const Key& key : kKeys) {
        if (key.scriptName != nullptr) {
            names += (names.empty() ? "" : ", ") + std::string(key.scriptName);
        }
    }
    return names;
}

} // namespace emulator
