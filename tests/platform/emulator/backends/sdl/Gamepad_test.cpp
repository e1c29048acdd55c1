/*
 * Drives the gamepad wrapper with a virtual joystick that SDL provides in software, so no hardware
 * is needed. The fixture starts the game controller subsystem, and its pad records rumble and LED
 * requests for the tests to read back. Device events are built by hand and passed straight to the
 * Gamepad, so each test decides when it learns of a pad.
 */
#include "emulator/backends/sdl/Gamepad.h"

#include <gtest/gtest.h>

namespace {

// A pad made by SDL itself, with a motor and a light but no motion sensor.
struct PadOutputs {
    int rumbles = 0;
    Uint16 low = 0, high = 0;
    int ledChanges = 0;
    Uint8 red = 0, green = 0, blue = 0;
};

class GamepadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0"); // only the virtual pad, whatever is plugged in
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

    int attachPad() {
        SDL_VirtualJoystickDesc pad{};
        pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        pad.naxes = SDL_CONTROLLER_AXIS_MAX;
        pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        pad.name = "virtual pad";
        // SDL passes this pointer to both callbacks as data, so outputs has to live as long as the
        // pad is attached.
        pad.userdata = &outputs;
        pad.Rumble = [](void* data, Uint16 low, Uint16 high) {
            auto* out = static_cast<PadOutputs*>(data);
            ++out->rumbles;
            out->low = low;
            out->high = high;
            return 0;
        };
        pad.SetLED = [](void* data, Uint8 red, Uint8 green, Uint8 blue) {
            auto* out = static_cast<PadOutputs*>(data);
            ++out->ledChanges;
            out->red = red;
            out->green = green;
            out->blue = blue;
            return 0;
        };
        return SDL_JoystickAttachVirtualEx(&pad);
    }

    // For an added device SDL defines which as the device index, for a removed one as the instance
    // id; callers must pass the matching kind.
    static SDL_Event deviceEvent(Uint32 type, Sint32 which) {
        SDL_Event event{};
        event.type = type;
        event.cdevice.which = which;
        return event;
    }

    PadOutputs outputs;
};

TEST_F(GamepadTest, WithoutAPadNothingIsDriven) {
    emulator::sdl::Gamepad gamepad;
    EXPECT_FALSE(gamepad.present());
    EXPECT_FALSE(gamepad.rumble(255, 500));
    EXPECT_FALSE(gamepad.setLed(0xFFFFFF));
    float reading[3];
    EXPECT_FALSE(gamepad.readAccelerometer(reading));
}

TEST_F(GamepadTest, APluggedInPadRumblesAndLightsUpUntilItIsPulledOut) {
    emulator::sdl::Gamepad gamepad;
    int index = attachPad();
    ASSERT_GE(index, 0) << SDL_GetError();
    gamepad.handleDeviceEvent(deviceEvent(SDL_CONTROLLERDEVICEADDED, index));
    ASSERT_TRUE(gamepad.present());
    EXPECT_FALSE(gamepad.hasAccelerometer());

    EXPECT_TRUE(gamepad.rumble(255, 500));
    EXPECT_EQ(outputs.low, 0xFFFF);
    EXPECT_EQ(outputs.high, 0xFFFF);
    EXPECT_TRUE(gamepad.rumble(128, 500));
    // Strength 0 to 255 is spread over SDL's 16 bits by 257: 255 * 257 = 65535 and 128 * 257 =
    // 32896.
    EXPECT_EQ(outputs.low, 128 * 257);

    EXPECT_TRUE(gamepad.setLed(0x00FF8040)); // 0x00BBGGRR
    EXPECT_EQ(outputs.red, 0x40);
    EXPECT_EQ(outputs.green, 0x80);
    EXPECT_EQ(outputs.blue, 0xFF);

    // The instance id is looked up while the pad is still attached, since the index means nothing
    // afterwards. The id one higher stands for some other pad, whose removal must not close this
    // one.
    SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
    gamepad.handleDeviceEvent(deviceEvent(SDL_CONTROLLERDEVICEREMOVED, instance + 1));
    EXPECT_TRUE(gamepad.present()) << "another pad's removal";
    gamepad.handleDeviceEvent(deviceEvent(SDL_CONTROLLERDEVICEREMOVED, instance));
    EXPECT_FALSE(gamepad.present());
    EXPECT_FALSE(gamepad.rumble(255, 500));
    SDL_JoystickDetachVirtual(index);
}

} // namespace
