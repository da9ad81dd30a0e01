#pragma once
#include "engine/core/Component.h"
#include "game/feedback/FeedbackInstance.h"

// The screen-edge pulse when the player's god is hurt. For now it records each pulse.
class VignetteFX : public engine::Component {
  public:
    static VignetteFX* Instance();
    // A pulse of the vignette lasting `duration` seconds.
    static void PlayVignette(float duration);

    const feedback::RequestLog<float>& pulses() const { return pulses_; }

  private:
    feedback::RequestLog<float> pulses_;
};
