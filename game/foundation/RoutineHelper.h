/*
 * Funnels many forms of lerp into one private entry, StartLerp, which takes a duration, an
 * optional curve, a callback for the fraction and a callback for the end. The templates here only
 * adapt: Reporting, Applying and Finishing bind the end values, the delegate and the caller's
 * callbacks into those two plain functions. What they bind is copied or moved in, because the
 * steps run on later frames, when the caller's locals are gone. Anything a callback captures by
 * reference must therefore live until the routine ends or is stopped through its handle. An empty
 * callable becomes an empty function, not a wrapper around nothing.
 */
#pragma once
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "game/foundation/LerpDelegates.h"
#include "game/foundation/SingletonCreate.h"

#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>

// Runs work that outlives its caller: delayed calls, lerps and loops on one persistent driver
// object that survives scene loads. Stop them through StopRoutine or StopAllRoutines.
class RoutineHelper : public SingletonCreate<RoutineHelper> {
  public:
    using Callback = std::function<void()>;
    using FloatCallback = std::function<void(float)>;
    // The value is handed over by copy, so a callback cannot change the running lerp through it.
    // std::function needs a copyable target: a lambda that captures a unique_ptr does not compile
    // here.
    template <class T> using ValueCallback = std::function<void(T)>;
    using Handle = engine::RoutineHandle;

    // Reports 0 at once, then curve(fraction) after every resume step until the fraction reaches 1.
    template <std::invocable C>
    static Handle Lerp(float duration, const engine::AnimationCurve& curve, FloatCallback onUpdate,
                       C onComplete, bool unscaledTime = false, bool fixedStep = false) {
        // The optional parameter of StartLerp takes its own copy of the curve, so the caller's
        // curve may be changed or destroyed while the lerp is still running.
        return StartLerp(duration, curve, std::move(onUpdate), Callback(std::move(onComplete)), unscaledTime,
                         fixedStep);
    }
    // The curve lerp without a completion callback.
    static Handle Lerp(float duration, const engine::AnimationCurve& curve, FloatCallback onUpdate,
                       bool unscaledTime = false, bool fixedStep = false);
    // Reports 0 at once, then the clamped fraction after every resume step, ending on exactly 1.
    template <std::invocable C>
    static Handle Lerp(float duration, FloatCallback onUpdate, C onComplete, bool unscaledTime = false,
                       bool fixedStep = false) {
        // nullopt means no curve, so the fraction is reported unshaped. An empty std::function
        // passed as onComplete stays empty through the conversion to Callback.
        return StartLerp(duration, std::nullopt, std::move(onUpdate), Callback(std::move(onComplete)),
                         unscaledTime, fixedStep);
    }
    // The plain lerp without a completion callback.
    static Handle Lerp(float duration, FloatCallback onUpdate, bool unscaledTime = false,
                       bool fixedStep = false);

    // Calls `delayedCall` in the first frame after `delay` seconds; never inside this call.
    static Handle DelayedCall(float delay, Callback delayedCall, bool unscaledTime = false);
    // Calls `onUpdate` now and after every resume step until `isRunning` says false, then
    // `onComplete`. Without `isRunning` it runs until stopped. `unscaledTime` has no effect.
    static Handle Run(Callback onUpdate, std::function<bool()> isRunning, Callback onComplete = {},
                      bool unscaledTime = false, bool fixedStep = false);
    // Stops one routine started here.
    static void StopRoutine(const Handle& routine);
    // Stops every routine running on the driver object.
    static void StopAllRoutines();

    // Typed lerps: the value between the two ends at each fraction; onComplete gets endVal exactly.
    static Handle LerpFloat(float startVal, float endVal, float duration, ValueCallback<float> onUpdate,
                            ValueCallback<float> onComplete = {}, bool unscaledTime = false,
                            bool fixedStep = false);
    // The two flags come after onComplete in the typed lerps, so a caller who wants unscaled time
    // but no completion has to pass {} in its place.
    static Handle LerpFloat(float startVal, float endVal, float duration, const engine::AnimationCurve& curve,
                            ValueCallback<float> onUpdate, ValueCallback<float> onComplete = {},
                            bool unscaledTime = false, bool fixedStep = false);
    static Handle LerpVector3(engine::Vector3 startVal, engine::Vector3 endVal, float duration,
                              ValueCallback<engine::Vector3> onUpdate,
                              ValueCallback<engine::Vector3> onComplete = {}, bool unscaledTime = false,
                              bool fixedStep = false);
    static Handle LerpVector3(engine::Vector3 startVal, engine::Vector3 endVal, float duration,
                              const engine::AnimationCurve& curve, ValueCallback<engine::Vector3> onUpdate,
                              ValueCallback<engine::Vector3> onComplete = {}, bool unscaledTime = false,
                              bool fixedStep = false);
    static Handle LerpQuaternion(engine::Quaternion startVal, engine::Quaternion endVal, float duration,
                                 ValueCallback<engine::Quaternion> onUpdate,
                                 ValueCallback<engine::Quaternion> onComplete = {}, bool unscaledTime = false,
                                 bool fixedStep = false);
    static Handle LerpQuaternion(engine::Quaternion startVal, engine::Quaternion endVal, float duration,
                                 const engine::AnimationCurve& curve,
                                 ValueCallback<engine::Quaternion> onUpdate,
                                 ValueCallback<engine::Quaternion> onComplete = {}, bool unscaledTime = false,
                                 bool fixedStep = false);
    static Handle LerpColor(engine::Color startVal, engine::Color endVal, float duration,
                            ValueCallback<engine::Color> onUpdate,
                            ValueCallback<engine::Color> onComplete = {}, bool unscaledTime = false,
                            bool fixedStep = false);
    static Handle LerpColor(engine::Color startVal, engine::Color endVal, float duration,
                            const engine::AnimationCurve& curve, ValueCallback<engine::Color> onUpdate,
                            ValueCallback<engine::Color> onComplete = {}, bool unscaledTime = false,
                            bool fixedStep = false);

    // Generic lerps with a delegate that returns the value: onUpdate gets it, onComplete() follows.
    template <class T, ReturningLerp<T> D, std::invocable C>
    static Handle Lerp(T startValue, T endValue, float duration, D lerpDelegate,
                       std::type_identity_t<ValueCallback<T>> onUpdate, C onComplete,
                       bool unscaledTime = false, bool fixedStep = false) {
        return StartLerp(duration, std::nullopt, Reporting<T>(startValue, endValue, lerpDelegate, onUpdate),
                         Callback(std::move(onComplete)), unscaledTime, fixedStep);
    }
    // type_identity_t keeps onUpdate out of type deduction, so a plain lambda can convert to
    // ValueCallback<T>. T comes from the two ends alone, and they must have the same type: 0 and
    // 1.0f together do not compile.
    template <class T, ReturningLerp<T> D, std::invocable C>
    static Handle Lerp(T startValue, T endValue, float duration, const engine::AnimationCurve& curve,
                       D lerpDelegate, std::type_identity_t<ValueCallback<T>> onUpdate, C onComplete,
                       bool unscaledTime = false, bool fixedStep = false) {
        return StartLerp(duration, curve, Reporting<T>(startValue, endValue, lerpDelegate, onUpdate),
                         Callback(std::move(onComplete)), unscaledTime, fixedStep);
    }
    // ... and onComplete(endValue) instead.
    template <class T, ReturningLerp<T> D, class C>
    requires std::invocable<C&, T> &&(!std::invocable<C&>)static Handle
        Lerp(T startValue, T endValue, float duration, D lerpDelegate,
             std::type_identity_t<ValueCallback<T>> onUpdate, C onComplete, bool unscaledTime = false,
             bool fixedStep = false) {
        // Finishing stores endValue next to the callback, which gives StartLerp the completion
        // without parameters that it expects.
        return StartLerp(duration, std::nullopt, Reporting<T>(startValue, endValue, lerpDelegate, onUpdate),
                         Finishing<T>(endValue, std::move(onComplete)), unscaledTime, fixedStep);
    }
    // The second half of the constraint keeps this overload apart from the one with std::invocable
    // C. A callable that accepts both no argument and a T, such as a variadic lambda, would
    // otherwise match both and be ambiguous; as it is, it gets called without the value.
    template <class T, ReturningLerp<T> D, class C>
    requires std::invocable<C&, T> &&(!std::invocable<C&>)static Handle
        Lerp(T startValue, T endValue, float duration, const engine::AnimationCurve& curve, D lerpDelegate,
             std::type_identity_t<ValueCallback<T>> onUpdate, C onComplete, bool unscaledTime = false,
             bool fixedStep = false) {
        // The curve shapes the updates but not the completion. With a linear delegate from 0 to 10
        // and a curve that ends at 0.5, the last onUpdate gets 5 and onComplete still gets 10.
        return StartLerp(duration, curve, Reporting<T>(startValue, endValue, lerpDelegate, onUpdate),
                         Finishing<T>(endValue, std::move(onComplete)), unscaledTime, fixedStep);
    }
    // ... and no completion.
    template <class T, ReturningLerp<T> D>
    static Handle Lerp(T startValue, T endValue, float duration, D lerpDelegate,
                       std::type_identity_t<ValueCallback<T>> onUpdate, bool unscaledTime = false,
                       bool fixedStep = false) {
        return StartLerp(duration, std::nullopt, Reporting<T>(startValue, endValue, lerpDelegate, onUpdate),
                         {}, unscaledTime, fixedStep);
    }
    template <class T, ReturningLerp<T> D>
    static Handle Lerp(T startValue, T endValue, float duration, const engine::AnimationCurve& curve,
                       D lerpDelegate, std::type_identity_t<ValueCallback<T>> onUpdate,
                       bool unscaledTime = false, bool fixedStep = false) {
        return StartLerp(duration, curve, Reporting<T>(startValue, endValue, lerpDelegate, onUpdate), {},
                         unscaledTime, fixedStep);
    }

    // Generic lerps with a delegate that applies the value itself, then onComplete().
    template <class T, ApplyingLerp<T> D, std::invocable C>
    static Handle Lerp(T startValue, T endValue, float duration, D lerpDelegate, C onComplete,
                       bool unscaledTime = false, bool fixedStep = false) {
        // There is no onUpdate in this family. The concept on D settles what the argument after
        // the delegate means: onUpdate for a ReturningLerp, onComplete for an ApplyingLerp.
        return StartLerp(duration, std::nullopt, Applying<T>(startValue, endValue, lerpDelegate),
                         Callback(std::move(onComplete)), unscaledTime, fixedStep);
    }
    template <class T, ApplyingLerp<T> D, std::invocable C>
    static Handle Lerp(T startValue, T endValue, float duration, const engine::AnimationCurve& curve,
                       D lerpDelegate, C onComplete, bool unscaledTime = false, bool fixedStep = false) {
        return StartLerp(duration, curve, Applying<T>(startValue, endValue, lerpDelegate),
                         Callback(std::move(onComplete)), unscaledTime, fixedStep);
    }
    // ... then onComplete(endValue).
    template <class T, ApplyingLerp<T> D, class C>
    requires std::invocable<C&, T> &&(!std::invocable<C&>)static Handle
        Lerp(T startValue, T endValue, float duration, D lerpDelegate, C onComplete,
             bool unscaledTime = false, bool fixedStep = false) {
        return StartLerp(duration, std::nullopt, Applying<T>(startValue, endValue, lerpDelegate),
                         Finishing<T>(endValue, std::move(onComplete)), unscaledTime, fixedStep);
    }
    template <class T, ApplyingLerp<T> D, class C>
    requires std::invocable<C&, T> &&(!std::invocable<C&>)static Handle
        Lerp(T startValue, T endValue, float duration, const engine::AnimationCurve& curve, D lerpDelegate,
             C onComplete, bool unscaledTime = false, bool fixedStep = false) {
        return StartLerp(duration, curve, Applying<T>(startValue, endValue, lerpDelegate),
                         Finishing<T>(endValue, std::move(onComplete)), unscaledTime, fixedStep);
    }
    // ... and no completion.
    template <class T, ApplyingLerp<T> D>
    static Handle Lerp(T startValue, T endValue, float duration, D lerpDelegate, bool unscaledTime = false,
                       bool fixedStep = false) {
        // A bool right after the delegate ends up here as unscaledTime: it is not invocable, so
        // the overloads with a completion drop out.
        return StartLerp(duration, std::nullopt, Applying<T>(startValue, endValue, lerpDelegate), {},
                         unscaledTime, fixedStep);
    }
    template <class T, ApplyingLerp<T> D>
    static Handle Lerp(T startValue, T endValue, float duration, const engine::AnimationCurve& curve,
                       D lerpDelegate, bool unscaledTime = false, bool fixedStep = false) {
        return StartLerp(duration, curve, Applying<T>(startValue, endValue, lerpDelegate), {}, unscaledTime,
                         fixedStep);
    }

    // The clock a routine reads: scaled or real time, of frames or of fixed steps.
    static float GetCurrentTime(bool unscaledTime, bool fixedStep);

  private:
    // Takes its arguments by value because the lerp goes on after this call returns. Either
    // callback can arrive empty, and calling an empty std::function throws, so each has to be
    // tested before use.
    static Handle StartLerp(float duration, std::optional<engine::AnimationCurve> curve,
                            FloatCallback onUpdate, Callback onComplete, bool unscaledTime, bool fixedStep);
    static Handle Start(engine::Routine routine);

    // Whether a callable is there to call (an empty std::function is not).
    template <class F> static bool IsSet(const F& f) {
        // is_constructible also counts explicit conversions, which is how std::function offers its
        // bool; is_convertible would miss it and report an empty function as set. A lambda with
        // captures has no such conversion and takes the other branch, where the cast would not
        // compile. A null function pointer gives false.
        if constexpr (std::is_constructible_v<bool, const F&>)
            return static_cast<bool>(f);
        else
            return true;
    }
    // Fraction callback that turns t into a value through the delegate and reports it.
    template <class T, class D>
    static FloatCallback Reporting(T startValue, T endValue, D lerpDelegate, ValueCallback<T> onUpdate) {
        // Both are tested before they are moved from. With either one missing there is nothing to
        // compute or report, and the empty result lets the receiver see that.
        if (!onUpdate || !IsSet(lerpDelegate)) return {};
        // mutable lets a delegate with changing state be called and keep that state from step to
        // step, in this copy and not in the caller's. The cast brings the result back to T: with T
        // int, a delegate result of 2.5 is reported as 2.
        return [startValue, endValue, d = std::move(lerpDelegate), u = std::move(onUpdate)](float t) mutable {
            u(static_cast<T>(d(startValue, endValue, t)));
        };
    }
    // Fraction callback that lets the delegate apply the value itself.
    template <class T, class D> static FloatCallback Applying(T startValue, T endValue, D lerpDelegate) {
        // Without this test the lambda below would count as set even around an empty delegate, and
        // would throw on its first call.
        if (!IsSet(lerpDelegate)) return {};
        return [startValue, endValue, d = std::move(lerpDelegate)](float t) mutable {
            d(startValue, endValue, t);
        };
    }
    // Completion that hands over the end value.
    template <class T, class C> static Callback Finishing(T endValue, C onComplete) {
        // Keeps a missing completion visible as an empty Callback; a lambda wrapped around it
        // would look callable and throw at the end of the lerp.
        if (!IsSet(onComplete)) return {};
        // Passes the stored end value and not the last interpolated one, so rounding or the shape
        // of a curve cannot leave the receiver slightly off.
        return [endValue, c = std::move(onComplete)]() mutable { c(endValue); };
    }
    // Like Reporting and Finishing together, for an interpolation chosen by the calling method.
    // `interp` is not tested for being empty, and it must be callable as const because the update
    // lambda is not mutable.
    template <class T, class Interp>
    static Handle TypedLerp(T startVal, T endVal, float duration, std::optional<engine::AnimationCurve> curve,
                            ValueCallback<T> onUpdate, ValueCallback<T> onComplete, bool unscaledTime,
                            bool fixedStep, Interp interp) {
        // Stays empty when there is no onUpdate: `interp` then never runs, but the lerp is still
        // started, so its handle and completion work as usual.
        FloatCallback update;
        if (onUpdate)
            update = [startVal, endVal, interp, u = std::move(onUpdate)](float t) {
                // With a linear `interp` from 10 to 20, t = 0.25 reports 12.5. A curve may give a
                // t outside 0 to 1, and whether that overshoots is up to `interp`.
                u(interp(startVal, endVal, t));
            };
        // The curve is this method's own copy, so it can be moved on. Finishing turns an empty
        // onComplete into an empty Callback.
        return StartLerp(duration, std::move(curve), std::move(update),
                         Finishing<T>(endVal, std::move(onComplete)), unscaledTime, fixedStep);
    }
};
