#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
Engine& Component::engine() const {
    return gameObject_->engine();
}
const std::string& Component::name() const {
    return gameObject_->name();
}

void Component::set_enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (gameObject_ && !destroyed_) engine().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enableDelivered_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (destroyed_ || !gameObject_->activeInHierarchy()) {
        Log::Error("Cannot start a routine on '" + name() + "': the object is inactive");
        return {};
    }
    // Drop finished entries whenever the list has doubled since the last sweep, so starting many
    // long-lived routines on one component stays linear.
    if (routines_.size() >= routinePruneAt_) {
        std::erase_if(routines_, [](const std::weak_ptr<RoutineState>& w) {
            auto s = w.lock();
            return !s || s->Finished();
        });
        routinePruneAt_ = std::max<size_t>(16, routines_.size() * 2);
    }
    RoutineHandle h = engine().routines().Start(std::move(routine), token_, true);
    if (h && !h.state()->Finished()) routines_.push_back(h.state());
    return h;
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (handle) engine().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    auto list = std::move(routines_);
    routines_.clear();
    for (auto& w : list)
        if (auto s = w.lock()) engine().routines().Stop(s);
    // The list keeps its room, so the next start allocates nothing.
    list.clear();
    if (routines_.empty()) routines_.swap(list);
}

void Component::SendAwake() {
    awoken_ = true;
    Awake();
}

} // namespace engine
