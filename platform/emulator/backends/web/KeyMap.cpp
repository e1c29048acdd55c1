/*
 * Translates a page key name by computing letters and digits from their last character and
 * searching a table for the rest.
 */
#include "KeyMap.h"

#include "emulator/KeyRows.h"

#include <cstring>

namespace emulator::web {
namespace {

struct NamedKey {
    const char* code;
    DeviceKey device;
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", {0x0D, 0x1C}},     {"NumpadEnter", {0x0D, 0x1C}}, {"Space", {0x20, 0x39}},
    {"Escape", {0x1B, 0x01}},    {"Backspace", {0x08, 0x0E}},   {"Tab", {0x09, 0x0F}},
    {"ArrowLeft", {0x25, 0x4B}}, {"ArrowUp", {0x26, 0x48}},     {"ArrowRight", {0x27, 0x4D}},
    {"ArrowDown", {0x28, 0x50}}, {"Home", {0x24, 0x47}},        {"End", {0x23, 0x4F}},
    {"PageUp", {0x21, 0x49}},    {"PageDown", {0x22, 0x51}},    {"Insert", {0x2D, 0x52}},
    {"Delete", {0x2E, 0x53}},
};

} // namespace

DeviceKey deviceKeyFor(const char* code) {
    // The terminator test rejects longer names, and the checks run left to right, so a short name
    // is never read past its end. "KeyC" gives index 2, hence virtual key 'C' and the third letter
    // scan code.
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == 0) {
        int index = code[3] - 'A';
        return {static_cast<std::uint32_t>('A' + index), kLetterScanCodes[index]};
    }
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == 0) {
        int digit = code[5] - '0';
        return {static_cast<std::uint32_t>('0' + digit), kDigitScanCodes[digit]};
    }
    for (const NamedKey& named : kNamedKeys) {
        if (std::strcmp(named.code, code) == 0)
            return named.device;
    }
    // Names that match nothing, such as "F1", get virtual key 0.
    return {0, 0};
}

} // namespace emulator::web
