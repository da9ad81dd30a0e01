/*
 * Runs a callback after a delay, through one shared coroutine that is started either on a
 * component or on the engine's own routine list.
 */
#include "game/battle/BattleTiming.h"

#include "engine/core/Engine.h"

namespace battle {
namespace {

engine::Routine Delayed(float delay, std::function<void()> call, bool unscaled) {
    if (delay <= 0)
        co_await engine::NextFrame{};
    else if (unscaled)
        co_await engine::WaitRealSeconds{delay};
    else
        co_await engine::WaitSeconds{delay};
    if (call) call();
}

} // namespace

engine::RoutineHandle RunAfterDelay(engine::Component& owner, float delay, std::function<void()> call) {
    if (delay <= 0) {
        if (call) call();
        return {};
    }
    return owner.StartRoutine(Delayed(delay, std::move(call), false));
}

// Without a current engine the handle is empty and `call` is dropped. A delay of 0 still waits for
// the next frame, unlike RunAfterDelay.
engine::RoutineHandle DelayedCall(float delay, std::function<void()> call, bool unscaledTime) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return {};
    return e->routines().Start(Delayed(delay, std::move(call), unscaledTime), {}, false);
}

} // namespace battle
