#include "engine/core/Signal.h"

#include "engine/core/RoutineScheduler.h"

#include <utility>

namespace engine {

void Signal::Fire() {
    fired_ = true;
    // A resumed routine may drop the last reference to this signal: nothing of it is touched
    // after the list has been taken.
    auto waiters = std::exchange(waiters_, {});
    for (auto& w : waiters)
        if (auto s = w.lock(); s && s->scheduler) s->scheduler->Wake(s);
}

} // namespace engine
