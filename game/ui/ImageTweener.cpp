/*
 * Plays one of four tweens on an interface element, chosen by tweenType. ApplyTween stops the
 * tween held in activeTween and hands over to the matching method, which can also be called
 * directly. The tweens run unscaled, so a time scale of zero doesn't stop them.
 */
#include "game/ui/ImageTweener.h"

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

void ImageTweener::ApplyTween() {
    KillTween();
    switch (tweenType) {
    case TweenType::Rotation360Loop:
        RotateLoop();
        break;
    case TweenType::Pulse:
        PulseLoop();
        break;
    case TweenType::ButtonPress:
        ButtonPressed();
        break;
    case TweenType::SingleAnimation:
        PlaySingleAnimation();
        break;
    }
}

void ImageTweener::KillTween() {
    if (activeTween.IsActive()) activeTween.Kill();
    activeTween = {};
}

void ImageTweener::RotateLoop() {
    // Starting from zero makes each restart seamless, since -360 degrees looks the same as 0.
    transform().set_localEulerAngles({0, 0, 0});
    activeTween = engine::Tween::LocalRotate(transform(), {0, 0, -360}, rotationDuration)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(-1, engine::LoopType::Restart)
                      .SetUnscaled();
}

void ImageTweener::PulseLoop() {
    activeTween = engine::Tween::Scale(transform(), transform().localScale() * pulseIncrease, pulseSpeed)
                      .SetEase(engine::Ease::OutQuad)
                      .SetLoops(-1, engine::LoopType::Yoyo)
                      .SetUnscaled();
    if (auto* sprite = GetComponent<engine::SpriteRenderer>(); sprite && pulseAlpha)
        engine::Tween::Fade(*sprite, 0.35f, pulseSpeed)
            .SetEase(engine::Ease::OutQuad)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUnscaled();
}

// Shrinks to 0.9 in 0.1 seconds, then springs to 1 in 0.2. Both targets are absolute, so the
// element ends at scale 1 whatever it had before.
void ImageTweener::ButtonPressed() {
    engine::Tween::KillTweensOf(transform());
    auto seq = engine::Tween::NewSequence();
    seq.Append(engine::Tween::Scale(transform(), 0.9f, 0.1f).SetEase(engine::Ease::OutQuad))
        .Append(engine::Tween::Scale(transform(), 1.0f, 0.2f).SetEase(engine::Ease::OutBack));
    seq.SetUnscaled();
}

void ImageTweener::PlaySingleAnimation() {
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
    if (!rect) return;
    // The resting place is read only on the first play. A replay during a slide would otherwise
    // take a halfway position as the goal.
    if (!havePosition_) {
        originalPosition = rect->anchoredPosition();
        havePosition_ = true;
    }
    engine::Tween::KillTweensOf(transform());
    engine::Vector2 dir{0, 1};
    if (entryDirection == EntryDirection::Bottom) dir = {0, -1};
    if (entryDirection == EntryDirection::Left) dir = {-1, 0};
    if (entryDirection == EntryDirection::Right) dir = {1, 0};
    // The default direction with an offset of 200 starts the element 200 units above its resting
    // place.
    rect->set_anchoredPosition(originalPosition + dir * offsetAmount);
    engine::Ref<engine::RectTransform> r(rect);
    activeTween = engine::Tween::To([r] { return r ? r->anchoredPosition() : engine::Vector2{}; },
                                    [r](engine::Vector2 v) {
                                        if (auto* t = r.get()) t->set_anchoredPosition(v);
                                    },
                                    originalPosition, singleAnimDuration)
                      .SetEase(entryEase)
                      .SetTarget(transform())
                      .SetUnscaled();
}
