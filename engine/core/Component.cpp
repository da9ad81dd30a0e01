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
    // An ended routine empties its entry. Empty entries at the end go at once, so a component
    // that starts one short routine after another reuses the same room; the rest are compacted
    // whenever the list has doubled since the last time, so many long-lived routines stay linear.
    while (!routines_.empty() && routines_.back().expired())
        routines_.pop_back();
    if (routines_.size() >= routinePruneAt_) CompactRoutines();
    RoutineHandle h = engine().routines().Start(std::move(routine), token_, true);
    if (h && !h.state()->Finished()) {
        h.state()->ownerList = &routines_;
        h.state()->ownerSlot = routines_.size();
        routines_.push_back(h.state());
    }
    return h;
}

void Component::CompactRoutines() {
    size_t kept = 0;
    for (size_t i = 0; i < routines_.size(); ++i) {
        auto s = routines_[i].lock();
        if (!s || s->Finished()) continue;
        s->ownerSlot = kept;
        if (kept != i) routines_[kept] = std::move(routines_[i]);
        ++kept;
    }
    routines_.resize(kept);
    routinePruneAt_ = std::max<size_t>(16, kept * 2);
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
