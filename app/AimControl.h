// The player's intent between frames: the launcher's aim angle in degrees (0 straight up, positive
// to the right, always within -80..80) and a pending request to fire.
#pragma once

struct TiltVector {
    float x;
    float y;
    float z;
};

class AimControl {
  public:
    AimControl();

    void setAngle(float degrees);
    void nudge(float deltaDegrees);
    void clampAngle();
    float getAngle() const { return angle; }
    float angleRadians() const;
    void requestFire() { fireRequested = true; }
    void clearFireRequest() { fireRequested = false; }
    bool isFireRequested() const { return fireRequested; }
    // Sets the angle from the accelerometer vector, turned into the screen's frame by the display
    // rotation; rotatedTilt persists between calls (an unknown rotation reuses it).
    void applyTilt(const TiltVector& vector, int rotationDegrees, TiltVector& rotatedTilt);

  private:
    float angle;
    bool fireRequested;
};
