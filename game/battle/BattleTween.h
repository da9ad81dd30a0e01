#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

#include <functional>

// The easing motions the battle uses: a value runs from 0 to 1 over a duration, shaped by an
// easing curve, and the caller applies it. The motion belongs to `owner` and ends silently
// with it.
namespace battle {

enum class Ease { Linear, InQuad, OutQuad, InOutSine };

// The curve's value at t in 0..1.
float Evaluate(Ease ease, float t);

struct TweenSpec {
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::Linear;
    bool unscaledTime = false;
    std::function<void()> onStart;
    std::function<void(float)> onUpdate; // eased value
    std::function<void()> onComplete;
};

engine::RoutineHandle Tween(engine::Component& owner, TweenSpec spec);

// Moves the owner's object to a world position.
engine::RoutineHandle MoveTo(engine::Component& owner, engine::Vector3 target, float duration, Ease ease, float delay = 0,
                             std::function<void()> onStart = {}, std::function<void()> onComplete = {});
// Turns the owner's object about the view axis by `degrees` (relative).
engine::RoutineHandle RotateBy(engine::Component& owner, float degrees, float duration, Ease ease);
// Scales the object of `target` to `to`; `target` owns the motion.
engine::RoutineHandle ScaleTo(engine::Component& owner, engine::Vector3 to, float duration, Ease ease,
                              bool unscaledTime, float delay = 0, std::function<void()> onComplete = {});

} // namespace battle
