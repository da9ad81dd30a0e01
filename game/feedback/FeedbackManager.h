#pragma once
#include "engine/core/Component.h"
#include "game/feedback/FeedbackInstance.h"

// The one place gameplay asks for camera shakes and other feedback. For now it records the
// shakes; the shake itself comes with the camera.
class FeedbackManager : public engine::Component {
  public:
    // One shake that was asked for.
    struct Shake {
        float duration;
        float amplitude;
        float frequency;
        bool useUnscaledTime;
    };

    static FeedbackManager* Instance();
    // A 2D shake of the main camera; plays the light-impact haptic first.
    static void CameraShake2D(float duration, float amplitude, float frequency, bool useUnscaledTime = false);
    // The default 2D shake (0.35 s, 0.3, 5), no haptic.
    static void CameraShake2D(bool useUnscaledTime = false);

    const feedback::RequestLog<Shake>& shakes() const { return shakes_; }

  private:
    feedback::RequestLog<Shake> shakes_;
};
