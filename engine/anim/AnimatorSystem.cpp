/*
 * Steps the registered animators on each update, with scaled or unscaled time as each one asks.
 * Removal only empties a slot, so indexes stay valid if it happens during the pass, and emptied
 * slots are swept out after the loop.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

void AnimatorSystem::Add(Animator& animator) {
    for (auto& r : animators_)
        if (r.get() == &animator) return;
    animators_.emplace_back(animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    for (auto& r : animators_)
        if (r.get() == &animator) {
            r.reset();
            holes_ = true;
        }
}

void AnimatorSystem::OnUpdate(Engine& engine) {
    const Time& time = engine.time();
    int frame = time.frameCount();
    // Index loop: an event may enable another animator.
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i].get();
        if (!a) {
            holes_ = true;
            continue;
        }
        if (!a->isActiveAndEnabled()) continue;
        // An animator whose playedFrame_ is this frame advances by zero, so it takes no time from
        // this frame's delta.
        if (a->playedFrame_ == frame) {
            a->Advance(0);
            continue;
        }
        double dt = a->updateMode == AnimatorUpdateMode::UnscaledTime ? time.preciseUnscaledDeltaTime()
                                                                      : time.preciseDeltaTime();
        a->Advance(dt);
    }
    if (holes_) {
        std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
        holes_ = false;
    }
}

} // namespace engine
