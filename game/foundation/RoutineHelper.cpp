/*
 * Runs timed callbacks as coroutines on one shared component, so callers need no component of
 * their own. The public starters pack their arguments into one of three routines (interpolate over
 * a duration, call after a delay, or repeat while a condition holds) and return the handle that
 * StopRoutine takes. The typed starters go through TypedLerp with the interpolation function of
 * their value type. Callbacks are moved into the coroutine and may be empty. When there is no
 * driver instance, the starters that check for it return an empty handle.
 */
#include "game/foundation/RoutineHelper.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

namespace {

using Callback = RoutineHelper::Callback;
using FloatCallback = RoutineHelper::FloatCallback;

// Times from different flag pairs are not comparable, so a routine must pass the same two flags
// for its start and for every later reading.
float ReadClock(const engine::Time& clock, bool unscaledTime, bool fixedStep) {
    if (fixedStep) return unscaledTime ? clock.fixedUnscaledTime() : clock.fixedTime();
    return unscaledTime ? clock.unscaledTime() : clock.time();
}

// Share of the duration gone. A duration of zero (or less) is over at the first look, and
// never turns into a fraction that is not a number.
float Fraction(float elapsed, float duration) {
    return duration > 0 ? elapsed / duration : 1.0f;
}

// Parameters by value: the frame outlives the call that started it.
engine::Routine LerpRoutine(const engine::Time* clock, float duration,
                            std::optional<engine::AnimationCurve> curve, FloatCallback onUpdate,
                            Callback onComplete, bool unscaledTime, bool fixedStep) {
    // Progress is measured from this one reading instead of adding up steps, so a slow frame makes
    // the value jump ahead and does not lengthen the whole run.
    const float start = ReadClock(*clock, unscaledTime, fixedStep);
    // The opening value is reported before the first wait, so the target does not keep its old
    // value for a frame. A curve need not begin at 0, so it is asked for its own value there.
    if (onUpdate) onUpdate(curve ? curve->Evaluate(0) : 0.0f);
    for (;;) {
        if (fixedStep)
            co_await engine::NextFixedStep{};
        else
            co_await engine::EndOfFrame{};
        // With a start of 10, a duration of 2 and a clock at 10.5, the fraction is 0.25.
        const float f = Fraction(ReadClock(*clock, unscaledTime, fixedStep) - start, duration);
        // The last step usually overshoots, say to 1.03. Without a curve that is clamped, so the
        // final report is exactly 1; a curve receives the raw 1.03 and its own result is passed on
        // unclamped.
        if (onUpdate) onUpdate(curve ? curve->Evaluate(f) : engine::Mathf::Clamp01(f));
        // Tested after the report, so the end value is delivered before onComplete runs. The
        // negated form also ends the loop for a fraction that is not a number, where f >= 1 would
        // keep it running.
        if (!(f < 1)) break;
    }
    if (onComplete) onComplete();
}

engine::Routine DelayedRoutine(float delay, Callback delayedCall, bool unscaledTime) {
    // Asked for inside a fixed step (the fight's own steps): waits in fixed steps, so the call
    // lands on the same step whatever the frame rate or time scale.
    engine::Engine* e = engine::Engine::Current();
    // The way of waiting is chosen once, before the first suspension, and kept to the end. A
    // request for unscaled time takes precedence, even inside a fixed step.
    if (!unscaledTime && e && e->time().inFixedStep()) {
        // The small allowance absorbs rounding in the summed step times: with steps of 0.02 and a
        // delay of 0.1, a fifth step landing at 0.0999999 still counts as due and does not cost a
        // sixth. With a delay of 0 the time is already due, so the call follows without any wait.
        const double due = e->time().preciseTime() + delay - 1e-6;
        while (e->time().preciseTime() < due)
            co_await engine::NextFixedStep{};
    } else if (unscaledTime)
        co_await engine::WaitRealSeconds{delay};
    else
        co_await engine::WaitSeconds{delay};
    if (delayedCall) delayedCall();
}

// With an empty isRunning the loop has no end of its own: it repeats until the routine is stopped,
// and onComplete is not reached.
engine::Routine RunRoutine(Callback onUpdate, std::function<bool()> isRunning, Callback onComplete,
                           bool fixedStep) {
    for (;;) {
        // The update comes before the test, so it runs at least once, even if isRunning is false
        // from the start, and once more in the pass that ends the loop.
        if (onUpdate) onUpdate();
        if (isRunning && !isRunning()) break;
        if (fixedStep)
            co_await engine::NextFixedStep{};
        else
            co_await engine::EndOfFrame{};
    }
    if (onComplete) onComplete();
}

} // namespace

RoutineHelper::Handle RoutineHelper::Start(engine::Routine routine) {
    RoutineHelper* self = Instance();
    if (!self) return {};
    return self->StartRoutine(std::move(routine));
}

RoutineHelper::Handle RoutineHelper::StartLerp(float duration, std::optional<engine::AnimationCurve> curve,
                                               FloatCallback onUpdate, Callback onComplete, bool unscaledTime,
                                               bool fixedStep) {
    // Checked before the coroutine is created, so without a driver neither onUpdate nor onComplete
    // is called, not even for the opening value.
    RoutineHelper* self = Instance();
    if (!self) return {};
    // The routine holds a plain pointer to the clock of the engine its driver belongs to, so that
    // engine must outlive it.
    return self->StartRoutine(LerpRoutine(&self->engine().time(), duration, std::move(curve),
                                          std::move(onUpdate), std::move(onComplete), unscaledTime,
                                          fixedStep));
}

// The curve is copied into the routine, so the caller's curve may change or go away while the
// interpolation runs. There is no completion callback in this form; the end shows only as the last
// update.
RoutineHelper::Handle RoutineHelper::Lerp(float duration, const engine::AnimationCurve& curve,
                                          FloatCallback onUpdate, bool unscaledTime, bool fixedStep) {
    return StartLerp(duration, curve, std::move(onUpdate), {}, unscaledTime, fixedStep);
}

// Reports the plain fraction, from 0 at the start to exactly 1 at the end.
RoutineHelper::Handle RoutineHelper::Lerp(float duration, FloatCallback onUpdate, bool unscaledTime,
                                          bool fixedStep) {
    return StartLerp(duration, std::nullopt, std::move(onUpdate), {}, unscaledTime, fixedStep);
}

RoutineHelper::Handle RoutineHelper::DelayedCall(float delay, Callback delayedCall, bool unscaledTime) {
    return Start(DelayedRoutine(delay, std::move(delayedCall), unscaledTime));
}

// The routine reads no clock, so the time choice has no effect on it; fixedStep alone sets how
// often it repeats.
RoutineHelper::Handle RoutineHelper::Run(Callback onUpdate, std::function<bool()> isRunning,
                                         Callback onComplete, bool /*unscaledTime*/, bool fixedStep) {
    return Start(RunRoutine(std::move(onUpdate), std::move(isRunning), std::move(onComplete), fixedStep));
}

// The qualified call reaches the component's member function; the bare name would find this static
// one and recurse. A routine stopped midway does not get to its onComplete, so cleanup placed
// there is skipped.
void RoutineHelper::StopRoutine(const Handle& routine) {
    if (!routine) return;
    // Nothing was ever started here if the driver does not exist (or is gone).
    if (RoutineHelper* self = instance().get()) self->::engine::Component::StopRoutine(routine);
}

// All callers share the one driver, so this ends the routines of every other user of the helper
// too, not just the caller's own.
void RoutineHelper::StopAllRoutines() {
    if (RoutineHelper* self = instance().get()) self->::engine::Component::StopAllRoutines();
}

// The typed starters differ in their value type and the interpolation function they pass;
// std::nullopt marks the form without a curve.
RoutineHelper::Handle RoutineHelper::LerpFloat(float startVal, float endVal, float duration,
                                               ValueCallback<float> onUpdate, ValueCallback<float> onComplete,
                                               bool unscaledTime, bool fixedStep) {
    return TypedLerp<float>(startVal, endVal, duration, std::nullopt, std::move(onUpdate),
                            std::move(onComplete), unscaledTime, fixedStep, engine::Mathf::Lerp);
}
RoutineHelper::Handle RoutineHelper::LerpFloat(float startVal, float endVal, float duration,
                                               const engine::AnimationCurve& curve,
                                               ValueCallback<float> onUpdate, ValueCallback<float> onComplete,
                                               bool unscaledTime, bool fixedStep) {
    return TypedLerp<float>(startVal, endVal, duration, curve, std::move(onUpdate), std::move(onComplete),
                            unscaledTime, fixedStep, engine::Mathf::Lerp);
}

RoutineHelper::Handle RoutineHelper::LerpVector3(engine::Vector3 startVal, engine::Vector3 endVal,
                                                 float duration, ValueCallback<engine::Vector3> onUpdate,
                                                 ValueCallback<engine::Vector3> onComplete, bool unscaledTime,
                                                 bool fixedStep) {
    return TypedLerp<engine::Vector3>(startVal, endVal, duration, std::nullopt, std::move(onUpdate),
                                      std::move(onComplete), unscaledTime, fixedStep, engine::Vector3::Lerp);
}
RoutineHelper::Handle RoutineHelper::LerpVector3(engine::Vector3 startVal, engine::Vector3 endVal,
                                                 float duration, const engine::AnimationCurve& curve,
                                                 ValueCallback<engine::Vector3> onUpdate,
                                                 ValueCallback<engine::Vector3> onComplete, bool unscaledTime,
                                                 bool fixedStep) {
    return TypedLerp<engine::Vector3>(startVal, endVal, duration, curve, std::move(onUpdate),
                                      std::move(onComplete), unscaledTime, fixedStep, engine::Vector3::Lerp);
}

// Both rotation overloads name the interpolation function themselves, so a change to how rotations
// blend has to be made in each.
RoutineHelper::Handle RoutineHelper::LerpQuaternion(engine::Quaternion startVal, engine::Quaternion endVal,
                                                    float duration,
                                                    ValueCallback<engine::Quaternion> onUpdate,
                                                    ValueCallback<engine::Quaternion> onComplete,
                                                    bool unscaledTime, bool fixedStep) {
    return TypedLerp<engine::Quaternion>(startVal, endVal, duration, std::nullopt, std::move(onUpdate),
                                         std::move(onComplete), unscaledTime, fixedStep,
                                         engine::Quaternion::Lerp);
}
RoutineHelper::Handle RoutineHelper::LerpQuaternion(engine::Quaternion startVal, engine::Quaternion endVal,
                                                    float duration, const engine::AnimationCurve& curve,
                                                    ValueCallback<engine::Quaternion> onUpdate,
                                                    ValueCallback<engine::Quaternion> onComplete,
                                                    bool unscaledTime, bool fixedStep) {
    return TypedLerp<engine::Quaternion>(startVal, endVal, duration, curve, std::move(onUpdate),
                                         std::move(onComplete), unscaledTime, fixedStep,
                                         engine::Quaternion::Lerp);
}

RoutineHelper::Handle RoutineHelper::LerpColor(engine::Color startVal, engine::Color endVal, float duration,
                                               ValueCallback<engine::Color> onUpdate,
                                               ValueCallback<engine::Color> onComplete, bool unscaledTime,
                                               bool fixedStep) {
    return TypedLerp<engine::Color>(startVal, endVal, duration, std::nullopt, std::move(onUpdate),
                                    std::move(onComplete), unscaledTime, fixedStep, engine::Color::Lerp);
}
RoutineHelper::Handle RoutineHelper::LerpColor(engine::Color startVal, engine::Color endVal, float duration,
                                               const engine::AnimationCurve& curve,
                                               ValueCallback<engine::Color> onUpdate,
                                               ValueCallback<engine::Color> onComplete, bool unscaledTime,
                                               bool fixedStep) {
    return TypedLerp<engine::Color>(startVal, endVal, duration, curve, std::move(onUpdate),
                                    std::move(onComplete), unscaledTime, fixedStep, engine::Color::Lerp);
}

// Reads the same clock as the interpolation routine does for the same flags, so a caller can
// compare its own times with one. Without a current engine the result is 0, which looks the same
// as a clock that has just started.
float RoutineHelper::GetCurrentTime(bool unscaledTime, bool fixedStep) {
    engine::Engine* e = engine::Engine::Current();
    return e ? ReadClock(e->time(), unscaledTime, fixedStep) : 0.0f;
}
