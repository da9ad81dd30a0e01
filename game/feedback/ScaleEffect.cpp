/*
 * Runs a scale pop as a routine that samples a curve once per frame, then puts baseScale back. Pop
 * finds or adds the component and calls StartScaleEffect, which replaces any running pop.
 */
#include "game/feedback/ScaleEffect.h"

#include "engine/core/Engine.h"

#include <cmath>

void ScaleEffect::ResetScale() {
    baseScale = transform().localScale();
}

void ScaleEffect::StartScaleEffect(const engine::AnimationCurve& scaleAnim, float duration, float multiplier,
                                   bool flipOffset, float offsetScale, float yScaleMultiplier,
                                   bool unscaledTime, bool offsetAxis) {
    // The old routine reads curve_ through a span, so it must stop before the keys are replaced.
    // This also cancels its pending removal of the component.
    StopAllRoutines();
    if (!enabled() || !gameObject().activeInHierarchy()) return;
    transform().set_localScale(baseScale);
    curve_.assign(scaleAnim.keys().begin(), scaleAnim.keys().end());
    StartRoutine(ScaleRoutine(duration, multiplier, flipOffset, offsetScale, yScaleMultiplier, unscaledTime,
                              offsetAxis));
}

engine::Routine ScaleEffect::ScaleRoutine(float duration, float multiplier, bool flipOffset,
                                          float offsetScale, float yScaleMultiplier, bool unscaledTime,
                                          bool offsetAxis) {
    const std::span<const engine::Keyframe> curve(curve_);
    auto& time = engine().time();
    float t = duration;
    // A duration of zero or less skips the loop, which also avoids the division by zero.
    while (t >= 0 && duration > 0) {
        const float p = 1 - t / duration;
        // With PlainPopCurve, progress 0.35 gives 1.35, and a multiplier of 2 makes that about
        // 1.82.
        const float s = std::pow(engine::AnimationCurve::Evaluate(curve, p), multiplier);
        float y = baseScale.y * s;
        if (offsetAxis) {
            // At progress 0.75 with offsetScale 1.5, a is 0.25^1.5 = 0.125; flipped, q becomes
            // 0.875.
            const float a = std::pow(1 - p, offsetScale);
            const float q = flipOffset ? 1 - a : a;
            y = baseScale.y *
                std::pow(engine::AnimationCurve::Evaluate(curve, q), multiplier * yScaleMultiplier);
        }
        transform().set_localScale({baseScale.x * s, y, baseScale.z * s});
        t -= unscaledTime ? time.unscaledDeltaTime() : time.deltaTime();
        co_await engine::NextFrame{};
    }
    // The last sampled frame seldom falls exactly on the curve's end, so the base scale is set
    // outright.
    transform().set_localScale(baseScale);
    if (unscaledTime)
        co_await engine::WaitRealSeconds{2};
    else
        co_await engine::WaitSeconds{2};
    engine().Destroy(*this);
}

void ScaleEffect::Pop(engine::GameObject& go, const engine::AnimationCurve& scaleAnim, float duration,
                      float multiplier, bool unscaledTime) {
    auto* effect = go.GetComponent<ScaleEffect>();
    if (!effect) effect = &go.AddComponent<ScaleEffect>();
    effect->StartScaleEffect(scaleAnim, duration, multiplier, false, 1.5f, 1, unscaledTime, false);
}

const engine::AnimationCurve& ScaleEffect::PlainPopCurve() {
    static const engine::AnimationCurve curve({{0, 1, 0, 0}, {0.35f, 1.35f, 0, 0}, {1, 1, 0, 0}});
    return curve;
}
