#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

// A looping turn or pulse, a press bounce, or a slide-in entry of an interface element, on real
// time so it plays while the battle is frozen.
class ImageTweener : public engine::Component {
  public:
    enum class TweenType { Rotation360Loop = 0, Pulse = 1, ButtonPress = 2, SingleAnimation = 3 };
    enum class EntryDirection { Top = 0, Bottom = 1, Left = 2, Right = 3 };

    TweenType tweenType = TweenType::Rotation360Loop;
    // Seconds per full turn.
    float rotationDuration = 2;
    // Seconds per half pulse, and the scale factor at the top of a pulse.
    float pulseSpeed = 0.5f;
    float pulseIncrease = 1.2f;
    // Also pulse the sprite's opacity.
    bool pulseAlpha = false;
    // Play at start, and whenever a TweenNotifier above is enabled.
    bool applyTweenInStart = false;
    engine::Ease entryEase = engine::Ease::OutBack;
    EntryDirection entryDirection = EntryDirection::Top;
    float offsetAmount = 200;
    float singleAnimDuration = 0.4f;

    void Start() override {
        if (applyTweenInStart) ApplyTween();
    }
    void ApplyTween();
    void RotateLoop();
    void PulseLoop();
    void ButtonPressed();
    void PlaySingleAnimation();
    void KillTween();

    bool tweening() const { return activeTween.IsActive(); }

  private:
    engine::Tween activeTween;
    engine::Vector2 originalPosition;
    bool havePosition_ = false;
};
