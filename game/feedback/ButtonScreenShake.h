#pragma once
#include "engine/core/Component.h"

// Shakes the camera when the button on its object is pressed.
class ButtonScreenShake : public engine::Component {
  public:
    void Awake() override;
    // A light shake (0.25 s, 0.2, 3) with its light haptic.
    void ScreenShake();
};
