/*
 * Swaps a sprite's material for a private copy, drives that copy's fade from a routine each frame,
 * then puts the old material back. flashMatAdded links the steps: it is set while the copy is worn
 * and guards both the swap and the restore. A start during a running flash replaces the routine
 * but keeps the copy.
 */
#include "game/feedback/FlashEffect.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/feedback/FeedbackSettings.h"

void FlashEffect::StartFlashEffect(const engine::AnimationCurve& flashAnimation,
                                   const engine::MaterialPtr& flashMaterial, engine::Color flashColor,
                                   float duration, bool applyToChildren, bool unscaledTime) {
    if (!FeedbackSettings::Current().flashOn) return;
    auto* own = GetComponent<engine::SpriteRenderer>();
    if (own) {
        // Stops the earlier routine first, or it would restore the material and destroy this
        // component in the middle of the new flash. This also cancels a removal still waiting out
        // its two seconds.
        StopAllRoutines();
        // A second swap would save the flash copy as the original material, and the sprite could
        // not get its own back.
        if (!flashMatAdded) AddFlashMaterial(*own, flashMaterial);
        StartRoutine(FlashRoutine(flashAnimation, flashColor, duration, unscaledTime));
    } else if (verboseLogs) {
        engine::Log::Warning("FlashScript: Missing meshrenderer on flash object (" + gameObject().name() +
                             ")");
    }
    if (!applyToChildren) return;
    for (auto* r : gameObject().GetComponentsInChildren<engine::SpriteRenderer>()) {
        if (r == own || r->gameObject().CompareTag("IgnoreFlash")) continue;
        auto* fx = r->gameObject().GetComponent<FlashEffect>();
        if (!fx) fx = &r->gameObject().AddComponent<FlashEffect>();
        // Passes false for the children, since this loop already visits them.
        fx->StartFlashEffect(flashAnimation, flashMaterial, flashColor, duration, false, unscaledTime);
    }
}

void FlashEffect::AddFlashMaterial(engine::SpriteRenderer& r, const engine::MaterialPtr& flashMaterial) {
    originalMaterial_ = r.material;
    tempFlashMat = std::make_shared<engine::Material>(flashMaterial ? *flashMaterial : engine::Material{});
    r.material = tempFlashMat;
    flashMatAdded = true;
}

void FlashEffect::RemoveFlashMaterial() {
    if (!flashMatAdded) return;
    if (auto* r = GetComponent<engine::SpriteRenderer>()) r->material = originalMaterial_;
    flashMatAdded = false;
}

engine::Routine FlashEffect::FlashRoutine(engine::AnimationCurve curve, engine::Color color, float duration,
                                          bool unscaled) {
    auto& time = engine().time();
    float t = duration;
    if (tempFlashMat) tempFlashMat->colors["_Color"] = color;
    // The curve is read from 0 to 1 as t runs down: with a duration of 0.5 and 0.25 s left it is
    // evaluated at 0.5. A duration of zero or less skips the loop, so the material is restored at
    // once.
    while (t >= 0 && duration > 0) {
        if (tempFlashMat) tempFlashMat->floats["_Fade"] = curve.Evaluate(1 - t / duration);
        t -= unscaled ? time.unscaledDeltaTime() : time.deltaTime();
        co_await engine::NextFrame{};
    }
    RemoveFlashMaterial();
    if (unscaled)
        co_await engine::WaitRealSeconds{2};
    else
        co_await engine::WaitSeconds{2};
    engine().Destroy(*this);
}

void FlashEffect::StopFlash() {
    StopAllRoutines();
    RemoveFlashMaterial();
    engine().Destroy(*this);
}
