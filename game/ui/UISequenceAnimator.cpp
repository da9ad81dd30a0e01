/*
 * Runs the steps as one routine: PlaySequence starts Play, which waits delayBefore, hands the step
 * to Act and then waits the step's delayAfter. Act only starts a tween and returns, so with the
 * default times the next step begins 0.2 seconds after the last one, while 0.1 seconds of its 0.3
 * second tween remain.
 */
#include "game/ui/UISequenceAnimator.h"

#include "engine/render/ParticleEffect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

void UISequenceAnimator::PlaySequence() {
    // Ends a run still in progress, so that two runs do not act on the same targets by turns.
    StopAllRoutines();
    StartRoutine(Play());
}

engine::Routine UISequenceAnimator::Play() {
    // A copy: the list may change while the steps play.
    const std::vector<AnimationStep> steps = animationSteps;
    for (const AnimationStep& step : steps) {
        // A step without a target costs one frame and skips both of its delays.
        if (!step.target) {
            co_await engine::NextFrame{};
            continue;
        }
        co_await engine::WaitRealSeconds{delayBefore};
        // Asked for again after the wait, since the target may have been destroyed meanwhile.
        if (auto* target = step.target.get()) Act(step, *target);
        co_await engine::WaitRealSeconds{step.delayAfter};
    }
}

void UISequenceAnimator::Act(const AnimationStep& step, engine::GameObject& target) {
    using T = AnimationType;
    switch (step.animationType) {
    case T::FadeIn:
    case T::FadeOut: {
        // Applied when the fade starts, not at its end: a fade out that is to be seen needs
        // shouldActivate true, and the object then stays active at alpha 0.
        target.SetActive(step.shouldActivate);
        auto* group = target.GetComponent<engine::CanvasGroup>();
        if (!group) group = &target.AddComponent<engine::CanvasGroup>();
        const bool in = step.animationType == T::FadeIn;
        group->alpha = in ? 0.0f : 1.0f;
        // The tween may outlive the group, so its callback holds a Ref and tests it at each call.
        engine::Ref<engine::CanvasGroup> g(group);
        engine::Tween::Value(group->alpha, in ? 1.0f : 0.0f, step.duration,
                             [g](float a) {
                                 if (auto* cg = g.get()) cg->alpha = a;
                             })
            .SetEase(step.ease)
            .SetTarget(target)
            .SetUnscaled();
        break;
    }
    case T::ScaleIn:
    case T::ScaleOut: {
        target.SetActive(step.shouldActivate);
        const bool in = step.animationType == T::ScaleIn;
        target.transform().set_localScale(in ? engine::Vector3{0, 0, 0} : engine::Vector3{1, 1, 1});
        engine::Tween::Scale(target.transform(), in ? 1.0f : 0.0f, step.duration)
            .SetEase(step.ease)
            .SetUnscaled();
        break;
    }
    case T::ActivateOnly:
        target.SetActive(step.shouldActivate);
        break;
    case T::PlayPS:
        if (auto* ps = target.GetComponent<engine::ParticleEffect>()) ps->Play();
        break;
    }
}
