#include "game/foundation/HelperRoutines.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/math/Mathf.h"

engine::Routine HelperRoutines::WaitFor(float secs, Callback cb) {
    co_await engine::WaitRealSeconds{secs};
    if (cb) cb();
}

engine::Routine HelperRoutines::AnimateValueChange(std::function<void(float)> onUpdate, float duration,
                                                   Callback onComplete, bool fixedStep) {
    // Only the engine that runs this routine resumes it, so it is the current one here.
    engine::Engine* e = engine::Engine::Current();
    if (!e) co_return;
    const engine::Time& clock = e->time();
    const float start = fixedStep ? clock.fixedTime() : clock.time();
    for (;;) {
        if (fixedStep)
            co_await engine::NextFixedStep{};
        else
            co_await engine::EndOfFrame{};
        const float now = fixedStep ? clock.fixedTime() : clock.time();
        // No length means done at the first look (and never a fraction that is not a number).
        const float f = duration > 0 ? (now - start) / duration : 1.0f;
        if (onUpdate) onUpdate(f);
        if (!(f < 1)) break;
    }
    if (onComplete) onComplete();
}

engine::RoutineHandle HelperRoutines::RewindBodyOn(engine::Rigidbody2D& rb2d, engine::Component& t,
                                                   engine::Vector3 startPosition,
                                                   engine::Quaternion startRotation, float duration,
                                                   Callback onComplete) {
    const engine::Vector2 from = rb2d.position();
    const float fromAngle = rb2d.rotation();
    const engine::Vector2 to = startPosition.xy();
    const float toAngle = startRotation.eulerAngles().z;
    // The shorter way round: the difference in 0..360, past half a turn taken the other way.
    float turn = engine::Mathf::Repeat(toAngle - fromAngle, 360.0f);
    if (turn > 180.0f) turn -= 360.0f;

    rb2d.bodyType = engine::Rigidbody2D::BodyType::Kinematic;
    rb2d.velocity = {};
    rb2d.angularVelocity = 0;

    // The body may go before the rewind ends; then there is nothing left to move.
    engine::Ref<engine::Rigidbody2D> body(rb2d);
    auto update = [body, from, to, fromAngle, turn](float x) {
        engine::Rigidbody2D* b = body.get();
        if (!b) return;
        x = engine::Mathf::Clamp01(x);
        b->set_position(from + (to - from) * x);
        b->set_rotation(fromAngle + turn * x);
    };
    auto done = [body, to, toAngle, onComplete = std::move(onComplete)] {
        if (engine::Rigidbody2D* b = body.get()) {
            b->set_position(to);
            b->set_rotation(toAngle);
        }
        if (onComplete) onComplete();
    };
    return t.StartRoutine(AnimateValueChange(update, duration, done, true));
}
