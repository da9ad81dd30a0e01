#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"

#include <vector>

// Plays a list of show and hide steps over interface elements one after the other, on real
// time; a step's tween runs on while the next steps start.
class UISequenceAnimator : public engine::Component {
  public:
    enum class AnimationType {
        FadeIn = 0,
        ScaleIn = 1,
        ActivateOnly = 2,
        PlayPS = 3,
        ScaleOut = 4,
        FadeOut = 5
    };
    struct AnimationStep {
        engine::Ref<engine::GameObject> target;
        AnimationType animationType = AnimationType::FadeIn;
        float duration = 0.3f;
        engine::Ease ease = engine::Ease::OutBack;
        float delayAfter = 0.1f;
        bool shouldActivate = true;
    };

    float delayBefore = 0.1f;
    std::vector<AnimationStep> animationSteps;

    // Plays the steps from the first.
    void PlaySequence();

  private:
    engine::Routine Play();
    static void Act(const AnimationStep& step, engine::GameObject& target);
};
