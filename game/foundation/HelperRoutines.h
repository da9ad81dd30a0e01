#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody2D.h"

#include <concepts>
#include <functional>

// Routines for a caller to start on its own component (they die with it).
class HelperRoutines {
  public:
    using Callback = std::function<void()>;

    // Waits `secs` seconds of real time, then calls `cb`.
    static engine::Routine WaitFor(float secs, Callback cb);
    // After every resume step reports the raw fraction of `duration` gone (no report at the
    // start), and calls `onComplete` once it reaches 1. Scaled time, or fixed-step time.
    static engine::Routine AnimateValueChange(std::function<void(float)> onUpdate, float duration,
                                              Callback onComplete, bool fixedStep);
    // Stops the body and carries it back to where it started, on fixed steps, by the shorter
    // way round; the routine runs on `t`.
    template <std::derived_from<engine::Component> T>
    static engine::RoutineHandle RewindBody(engine::Rigidbody2D& rb2d, T& t, engine::Vector3 startPosition,
                                            engine::Quaternion startRotation, float duration,
                                            Callback onComplete = {}) {
        return RewindBodyOn(rb2d, t, startPosition, startRotation, duration, std::move(onComplete));
    }

  private:
    static engine::RoutineHandle RewindBodyOn(engine::Rigidbody2D& rb2d, engine::Component& t,
                                              engine::Vector3 startPosition, engine::Quaternion startRotation,
                                              float duration, Callback onComplete);
};
