#include "engine/anim/AnimatorMotion.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {
namespace {

MotionPose PoseOf(const AnimatorState* state, float normalizedTime) {
    if (!state || state->motion.empty()) return {};
    float t = normalizedTime;
    // Looping states start a new round at every whole number; a round's end shows as 1, not 0.
    if (state->loop) t = t - std::floor(t);
    return state->motion.Evaluate(t);
}

} // namespace

Transform* AnimatorMotion::Target() {
    return target.get();
}

void AnimatorMotion::CaptureRest() {
    // Only an empty target means "this object": a target that was destroyed stays gone.
    if (!target && !hasRest_) target = &transform();
    Transform* t = target.get();
    if (!t) return;
    restPosition_ = t->localPosition();
    if (auto* rect = dynamic_cast<RectTransform*>(t)) restAnchored_ = rect->anchoredPosition();
    restRotation_ = t->localRotation();
    restScale_ = t->localScale();
    if (auto* g = group.get()) restAlpha_ = g->alpha;
    hasRest_ = true;
}

MotionPose AnimatorMotion::Evaluate() const {
    const Animator* a = animator.get();
    if (!a || !a->controller()) return {};
    MotionPose now = PoseOf(a->currentState(), a->currentNormalizedTime());
    if (const AnimatorState* previous = a->previousState())
        return MotionPose::Lerp(PoseOf(previous, a->previousNormalizedTime()), now, a->transitionWeight());
    return now;
}

AnimatorMotion::Channels AnimatorMotion::ChannelsOf(const AnimatorController* controller) {
    Channels used;
    if (!controller) return used;
    auto any = [](const MotionClip& m, std::initializer_list<MotionChannel> channels) {
        for (MotionChannel c : channels)
            if (!m.curve(c).empty()) return true;
        return false;
    };
    for (const AnimatorState& s : controller->states()) {
        used.position |= any(s.motion, {MotionChannel::X, MotionChannel::Y});
        used.rotation |= any(s.motion, {MotionChannel::Rotation});
        used.scale |= any(s.motion, {MotionChannel::Scale, MotionChannel::ScaleX, MotionChannel::ScaleY});
        used.alpha |= any(s.motion, {MotionChannel::Alpha});
    }
    return used;
}

void AnimatorMotion::Put(Transform& t, const MotionPose& pose) {
    const AnimatorController* c = animator ? animator->controller().get() : nullptr;
    if (c != channelsFor_.get()) {
        channels_ = ChannelsOf(c);
        channelsFor_ = c ? animator->controller() : nullptr;
    }
    // What no state animates is left to others (a hand that moves its cards, for instance).
    if (channels_.position) {
        if (shapeFor_.get() != &t) {
            shapeFor_ = Ref<Transform>(&t);
            rectTarget_ = dynamic_cast<RectTransform*>(&t);
        }
        if (rectTarget_)
            rectTarget_->set_anchoredPosition(restAnchored_ + pose.offset);
        else
            t.set_localPosition(restPosition_ + Vector3(pose.offset));
    }
    if (channels_.rotation) t.set_localRotation(restRotation_ * Quaternion::Euler(0, 0, pose.rotation));
    if (channels_.scale)
        t.set_localScale({restScale_.x * pose.scale.x, restScale_.y * pose.scale.y, restScale_.z});
    if (channels_.alpha)
        if (auto* g = group.get()) g->alpha = restAlpha_ * pose.alpha;
}

void AnimatorMotion::Apply() {
    if (!animator) animator = GetComponent<Animator>();
    Animator* a = animator.get();
    // A switched-off animator holds its pose, and so does what it moves.
    if (!a || !a->isActiveAndEnabled()) return;
    if (!hasRest_) CaptureRest();
    Transform* t = Target();
    if (!t) return; // the target went away: nothing left to move
    Put(*t, Evaluate());
}

void AnimatorMotion::LateUpdate() {
    Apply();
}

void AnimatorMotion::OnDisable() {
    if (!hasRest_) return;
    if (Transform* t = Target()) Put(*t, {});
}

} // namespace engine
