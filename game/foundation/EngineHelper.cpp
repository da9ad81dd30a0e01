#include "game/foundation/EngineHelper.h"

#include <climits>

namespace {

// Parameters by value: the routine outlives this call.
engine::Routine DelayRoutine(engine::Engine* e, float delay, EngineHelper::Callback action) {
    float elapsed = 0;
    while (elapsed < delay) {
        elapsed += e->time().deltaTime();
        co_await engine::NextFrame{};
    }
    if (action) action();
}

} // namespace

engine::RoutineHandle EngineHelper::RunAfterDelay(engine::Component& owner, float delay, Callback action) {
    return owner.StartRoutine(DelayRoutine(&owner.engine(), delay, std::move(action)));
}

engine::Routine EngineHelper::WaitSecondsRespectPause(float duration) {
    // Only the engine that runs this routine can resume it, so it is current whenever this runs.
    engine::Engine* e = engine::Engine::Current();
    float elapsed = 0;
    while (e && elapsed < duration) {
        elapsed += e->time().deltaTime();
        co_await engine::NextFrame{};
    }
}

void EngineHelper::DestroyAllChildren(engine::Transform& parent) {
    engine::Engine& e = parent.engine();
    const auto& children = parent.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        e.Destroy((*it)->gameObject());
}

std::size_t EngineHelper::DrawIndex(std::size_t count) {
    if (count == 0) ThrowEmpty();
    engine::Engine* e = engine::Engine::Current();
    if (!e) {
        engine::Log::Error("No running engine to draw a random element with");
        return 0;
    }
    const int n = count > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
    return static_cast<std::size_t>(e->random().Range(0, n));
}

void EngineHelper::ThrowEmpty() {
    throw InvalidOperationError("Cannot get a random element from an empty or null list.");
}
