/*
 * Keeps at most one SDL controller open and passes sensor, rumble and LED calls to it. A null
 * controller means no pad; open and close keep it in step with instance, the id that removal
 * events are matched against.
 */
#include "Gamepad.h"

namespace emulator::sdl {

Gamepad::~Gamepad() {
    close();
}

void Gamepad::open(int deviceIndex) {
    controller = SDL_GameControllerOpen(deviceIndex);
    // A failed open leaves controller null, so openFirst goes on to the next device.
    if (controller == nullptr) {
        return;
    }
    instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL leaves a pad's sensors off until they are enabled.
    if (SDL_GameControllerHasSensor(controller, SDL_SENSOR_ACCEL)) {
        SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_ACCEL, SDL_TRUE);
    }
}

void Gamepad::close() {
    if (controller != nullptr) {
        SDL_GameControllerClose(controller);
    }
    controller = nullptr;
    instance = -1;
}

void Gamepad::openFirst() {
    for (int i = 0; i < SDL_NumJoysticks() && controller == nullptr; ++i) {
        if (SDL_IsGameController(i)) {
            open(i);
        }
    }
}

void Gamepad::handleDeviceEvent(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED && controller == nullptr) {
        // SDL puts a device index in which for an added pad, but an instance id for a removed one.
        open(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && event.cdevice.which == instance) {
        close();
    }
}

bool Gamepad::hasAccelerometer() const {
    return controller != nullptr && SDL_GameControllerHasSensor(controller, SDL_SENSOR_ACCEL);
}

bool Gamepad::readAccelerometer(float metresPerSecondSquared[3]) const {
    return hasAccelerometer() && SDL_GameControllerGetSensorData(controller, SDL_SENSOR_ACCEL,
                                                                 metresPerSecondSquared, 3) == 0;
}

bool Gamepad::rumble(std::uint8_t strength, std::uint32_t milliseconds) {
    if (controller == nullptr || !SDL_GameControllerHasRumble(controller)) {
        return false;
    }
    // Spreads 0 to 255 over the full 16 bits: 255 * 257 = 65535.
    Uint16 level = static_cast<Uint16>(strength * 257);
    return SDL_GameControllerRumble(controller, level, level, milliseconds) == 0;
}

bool Gamepad::setLed(std::uint32_t color) {
    if (controller == nullptr || !SDL_GameControllerHasLED(controller)) {
        return false;
    }
    // The lowest byte is red, so 0x000000FF lights pure red.
    return SDL_GameControllerSetLED(controller, color & 0xFF, (color >> 8) & 0xFF,
                                    (color >> 16) & 0xFF) == 0;
}

} // namespace emulator::sdl
