#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/Image.h"
#include "game/feedback/FeedbackInstance.h"

#include <memory>
#include <vector>

// The screen-edge pulse when the player's army is hurt: a full-screen image whose alpha follows
// a curve. Pulses that overlap show the strongest one. Flashes switched off in the settings
// keep the image hidden.
class VignetteFX : public engine::Component {
  public:
    // One running pulse.
    struct VignetteAlpha {
        float alpha = 0;
        engine::RoutineHandle routine;
    };

    // The full-screen image (set by the screen builder).
    engine::Ref<engine::Image> vignette;
    // Alpha over a pulse's progress 0..1, times maxAlpha: a quick rise and a long fade.
    engine::AnimationCurve alphaCurve{{{0, 0, 0, 0}, {0.2f, 1, 0, 0}, {1, 0, 0, 0}}};
    float maxAlpha = 0.4f;

    static VignetteFX* Instance();
    // A pulse of the vignette lasting `duration` seconds of game time.
    static void PlayVignette(float duration);

    void Awake() override { Disable(); }
    void OnDestroy() override { Disable(); }
    // Stops every pulse and hides the image.
    void Disable();
    // Keeps the image's colour and sets its alpha.
    void SetVignetteAlpha(float a);
    // Does nothing.
    void OnValueChanged() {}

    size_t runningPulses() const { return anims.size(); }
    const feedback::RequestLog<float>& pulses() const { return pulses_; }

  private:
    void StartPulse(float duration);
    void ShowStrongest();

    std::vector<std::shared_ptr<VignetteAlpha>> anims;
    feedback::RequestLog<float> pulses_;
};
