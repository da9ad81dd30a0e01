#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <functional>

// Delayed work of the battle. `RunAfterDelay` runs on the caller's component and dies with its
// object (a delay of 0 or less calls at once); `DelayedCall` outlives its caller and runs one
// frame later at the earliest.
namespace battle {

engine::RoutineHandle RunAfterDelay(engine::Component& owner, float delay, std::function<void()> call);
engine::RoutineHandle DelayedCall(float delay, std::function<void()> call, bool unscaledTime = false);

} // namespace battle
