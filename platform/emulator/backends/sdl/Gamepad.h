// A game pad as the handset's motion sensor, vibration motor and notification LED, through SDL's
// game-controller API. The first pad that is plugged in is used; it may come and go at any time.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace emulator::sdl {

class Gamepad {
  public:
    Gamepad() = default;
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Opens the first pad already plugged in, if any.
    void openFirst();
    // Follows SDL_CONTROLLERDEVICEADDED and SDL_CONTROLLERDEVICEREMOVED.
    void handleDeviceEvent(const SDL_Event& event);

    bool present() const { return controller != nullptr; }
    bool hasAccelerometer() const;
    // The accelerometer in m/s^2; false without a pad or sensor.
    bool readAccelerometer(float metresPerSecondSquared[3]) const;
    // False when there is no pad or it cannot rumble.
    bool rumble(std::uint8_t strength, std::uint32_t milliseconds);
    // color as 0x00BBGGRR; false when there is no pad or it has no LED.
    bool setLed(std::uint32_t color);

  private:
    void open(int deviceIndex);
    void close();

    SDL_GameController* controller = nullptr;
    SDL_JoystickID instance = -1;
};

} // namespace emulator::sdl
