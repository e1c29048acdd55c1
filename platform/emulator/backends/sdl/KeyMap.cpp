/*
 * Translates an SDL scan code to a DeviceKey. Letters and digits are found by their distance from
 * the start of their SDL range, with the scan codes taken from shared tables, and other keys by a
 * search through a fixed list. A key found in neither way gives virtual key 0, which the caller
 * has to check for.
 */
#include "KeyMap.h"

#include "emulator/KeyRows.h"

namespace emulator::sdl {
namespace {

struct NamedKey {
    SDL_Scancode key;
    DeviceKey device;
};

constexpr NamedKey kNamedKeys[] = {
    {SDL_SCANCODE_RETURN, {0x0D, 0x1C}},    {SDL_SCANCODE_KP_ENTER, {0x0D, 0x1C}},
    {SDL_SCANCODE_SPACE, {0x20, 0x39}},     {SDL_SCANCODE_ESCAPE, {0x1B, 0x01}},
    {SDL_SCANCODE_BACKSPACE, {0x08, 0x0E}}, {SDL_SCANCODE_TAB, {0x09, 0x0F}},
    {SDL_SCANCODE_LEFT, {0x25, 0x4B}},      {SDL_SCANCODE_UP, {0x26, 0x48}},
    {SDL_SCANCODE_RIGHT, {0x27, 0x4D}},     {SDL_SCANCODE_DOWN, {0x28, 0x50}},
    {SDL_SCANCODE_HOME, {0x24, 0x47}},      {SDL_SCANCODE_END, {0x23, 0x4F}},
    {SDL_SCANCODE_PAGEUP, {0x21, 0x49}},    {SDL_SCANCODE_PAGEDOWN, {0x22, 0x51}},
    {SDL_SCANCODE_INSERT, {0x2D, 0x52}},    {SDL_SCANCODE_DELETE, {0x2E, 0x53}},
};

} // namespace

DeviceKey deviceKeyFor(SDL_Scancode key) {
    if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) {
        int index = key - SDL_SCANCODE_A;
        return {static_cast<std::uint32_t>('A' + index), kLetterScanCodes[index]};
    }
    if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_0) {
        // SDL_SCANCODE_9 gives (8 + 1) % 10 = 9 and SDL_SCANCODE_0 gives (9 + 1) % 10 = 0, so
        // kDigitScanCodes is indexed by the digit itself.
        int digit = (key - SDL_SCANCODE_1 + 1) % 10; // the row runs 1..9, then 0
        return {static_cast<std::uint32_t>('0' + digit), kDigitScanCodes[digit]};
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.key == key)
            return named.device;
    }
    return {0, 0};
}

} // namespace emulator::sdl
