/*
 * Runs timed motions as coroutines. MoveTo, RotateBy and ScaleTo each fill a TweenSpec whose
 * onUpdate writes to the owner's transform, and pass it to Tween, which starts Run on the owner.
 * Run waits out the delay, then feeds eased progress to the callbacks.
 */
#include "game/battle/BattleTween.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace battle {

// Clamps t first, so the curves run from 0 to 1. At t = 0.5 InQuad gives 0.25, OutQuad 0.75, and
// Linear and InOutSine 0.5.
float Evaluate(Ease ease, float t) {
    t = engine::Mathf::Clamp01(t);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutSine: return -(std::cos(engine::Mathf::PI * t) - 1) / 2;
    }
    return t;
}

namespace {

// `spec` is taken by value, so the callbacks live in the coroutine across its waits.
engine::Routine Run(engine::Engine* e, TweenSpec spec) {
    auto now = [&] { return spec.unscaledTime ? e->time().unscaledTime() : e->time().time(); };
    if (spec.delay > 0) {
        if (spec.unscaledTime)
            co_await engine::WaitRealSeconds{spec.delay};
        else
            co_await engine::WaitSeconds{spec.delay};
    }
    if (spec.onStart) spec.onStart();
    // The clock is read after the delay and onStart, so neither uses up the duration.
    float start = now();
    if (spec.duration > 0) {
        for (;;) {
            co_await engine::NextFrame{};
            float t = (now() - start) / spec.duration;
            // Leaves before the update, as the end value is sent once below. With a duration of
            // 0.5, a frame at 0.4 sends progress 0.8 and one at 0.6 ends the loop.
            if (t >= 1) break;
            if (spec.onUpdate) spec.onUpdate(Evaluate(spec.ease, t));
        }
    }
    // Sends exactly 1 whatever the frame times were, also for a duration of 0, so the motion lands
    // on its target before onComplete.
    if (spec.onUpdate) spec.onUpdate(Evaluate(spec.ease, 1));
    if (spec.onComplete) spec.onComplete();
}

} // namespace

engine::RoutineHandle Tween(engine::Component& owner, TweenSpec spec) {
    return owner.StartRoutine(Run(&owner.engine(), std::move(spec)));
}

engine::RoutineHandle MoveTo(engine::Component& owner, engine::Vector3 target, float duration, Ease ease, float delay,
                             std::function<void()> onStart, std::function<void()> onComplete) {
    engine::Transform* t = &owner.transform();
    // Shared by two callbacks: onStart stores the position once the delay is over, and onUpdate
    // reads it. Movement during the delay therefore counts.
    auto from = std::make_shared<engine::Vector3>();
    TweenSpec spec;
    spec.duration = duration;
    spec.delay = delay;
    spec.ease = ease;
    spec.onStart = [t, from, onStart = std::move(onStart)] {
        *from = t->position();
        if (onStart) onStart();
    };
    spec.onUpdate = [t, from, target](float v) { t->set_position(engine::Vector3::LerpUnclamped(*from, target, v)); };
    spec.onComplete = std::move(onComplete);
    return Tween(owner, std::move(spec));
}

engine::RoutineHandle RotateBy(engine::Component& owner, float degrees, float duration, Ease ease) {
    engine::Transform* t = &owner.transform();
    // Read at the call, as there is no delay. Angles are computed from this start and not added up
    // per frame: from 30, a turn by 90 stands at 75 when v is 0.5.
    float startZ = t->localEulerAngles().z;
    engine::Vector3 e = t->localEulerAngles();
    TweenSpec spec;
    spec.duration = duration;
    spec.ease = ease;
    spec.onUpdate = [t, e, startZ, degrees](float v) { t->set_localEulerAngles({e.x, e.y, startZ + degrees * v}); };
    return Tween(owner, std::move(spec));
}

engine::RoutineHandle ScaleTo(engine::Component& owner, engine::Vector3 to, float duration, Ease ease, bool unscaledTime,
                              float delay, std::function<void()> onComplete) {
    engine::Transform* t = &owner.transform();
    auto from = std::make_shared<engine::Vector3>();
    TweenSpec spec;
    spec.duration = duration;
    spec.delay = delay;
    spec.ease = ease;
    spec.unscaledTime = unscaledTime;
    // As in MoveTo, the starting scale is taken after the delay, so a scale changed meanwhile
    // causes no jump.
    spec.onStart = [t, from] { *from = t->localScale(); };
    spec.onUpdate = [t, from, to](float v) { t->set_localScale(engine::Vector3::LerpUnclamped(*from, to, v)); };
    spec.onComplete = std::move(onComplete);
    return Tween(owner, std::move(spec));
}

} // namespace battle
