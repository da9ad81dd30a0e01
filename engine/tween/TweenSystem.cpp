/*
 * Drives top-level tween nodes from one list, in a per-frame pass and a fixed-step pass that share
 * Advance. In a pass or in KillTweensOf, ending a node marks it and leaves its entry until the
 * sweep that closes a pass, so indexes hold still meanwhile. KillAll instead empties the list at
 * once.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

void TweenSystem::Finish(TweenNode& node) {
    if (auto* s = dynamic_cast<SequenceNode*>(&node))
        s->Finish();
    else
        node.alive = false;
}

void TweenSystem::Add(std::shared_ptr<TweenNode> node, int currentFrame) {
    node->createdFrame = currentFrame;
    tweens_.push_back(std::move(node));
}

void TweenSystem::OnUpdate(Engine& engine) {
    Advance(engine, false);
}

void TweenSystem::OnFixedStep(Engine& engine) {
    Advance(engine, true);
}

void TweenSystem::Advance(Engine& engine, bool fixedPass) {
    const Time& time = engine.time();
    int frame = time.frameCount();
    double dt = time.preciseDeltaTime(), udt = time.preciseUnscaledDeltaTime();
    const double now = time.preciseTime();
    // Tweens made during this pass (by callbacks) wait for the next frame.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenNode> node = tweens_[i]; // a callback may grow the list
        if (!node->alive || node->nested || node->fixedStep != fixedPass) continue;
        if (node->TargetGone()) {
            Finish(*node); // silently: its object is gone (paused or not)
            continue;
        }
        if (node->paused) continue;
        // The slack absorbs rounding: a node made at fixed time 2.0 is skipped while the clock
        // reads 2.0 and first moves on the next step.
        if (fixedPass ? now <= node->createdTime + 1e-9 : node->createdFrame == frame) continue;
        node->elapsed += fixedPass ? dt : node->unscaled ? udt : dt;
        node->Goto(node->elapsed);
        // Callbacks run by Goto may already have ended the node. The tolerance lets a 0.5 s tween
        // end at 0.4999995 instead of a frame late; an endless one has infinite length and does
        // not end here.
        if (node->alive && node->elapsed >= node->Length() - 1e-6) Finish(*node);
    }
    // Nested nodes leave too, since their sequence drives them.
    std::erase_if(tweens_, [](const std::shared_ptr<TweenNode>& t) { return !t->alive || t->nested; });
}

// A node already ended by an earlier completion callback is passed over and not counted.
int TweenSystem::KillTweensOf(const Object& target, bool complete) {
    int count = 0;
    // Copy: completion callbacks may start or kill tweens.
    auto snapshot = tweens_;
    for (auto& node : snapshot) {
        if (!node->alive || node->nested || !node->TiedTo(target)) continue;
        if (complete && !node->TargetGone()) node->Complete();
        Finish(*node);
        ++count;
    }
    return count;
}

bool TweenSystem::IsTweening(const Object& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<TweenNode>& t) {
        return t->alive && !t->nested && t->TiedTo(target);
    });
}

void TweenSystem::KillAll() {
    for (auto& t : tweens_)
        Finish(*t);
    tweens_.clear();
}

size_t TweenSystem::activeCount() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(),
                      [](const std::shared_ptr<TweenNode>& t) { return t->alive && !t->nested; }));
}

} // namespace engine
