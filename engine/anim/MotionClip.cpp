/*
 * Samples a clip's curves into one pose and blends two poses into one. A channel without a curve
 * gives the value that leaves the rest pose alone, so a clip with no curves evaluates to the
 * default pose.
 */
#include "engine/anim/MotionClip.h"

namespace engine {

// t is not clamped. Rotation is mixed as a plain number, so halfway from 350 to 10 degrees is 180,
// not the short way round through 0.
MotionPose MotionPose::Lerp(const MotionPose& a, const MotionPose& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    MotionPose p;
    p.offset = {mix(a.offset.x, b.offset.x), mix(a.offset.y, b.offset.y)};
    p.rotation = mix(a.rotation, b.rotation);
    p.scale = {mix(a.scale.x, b.scale.x), mix(a.scale.y, b.scale.y)};
    p.alpha = mix(a.alpha, b.alpha);
    return p;
}

void MotionClip::SetCurve(MotionChannel channel, AnimationCurve curve) {
    // Count is the array's size, so using it as an index would write past the end.
    if (channel == MotionChannel::Count) return;
    curves_[static_cast<size_t>(channel)] = std::move(curve);
}

const AnimationCurve& MotionClip::curve(MotionChannel channel) const {
    return curves_[static_cast<size_t>(channel)];
}

bool MotionClip::empty() const {
    for (auto& c : curves_)
        if (!c.empty()) return false;
    return true;
}

MotionPose MotionClip::Evaluate(float t) const {
    auto value = [&](MotionChannel ch, float rest) {
        const AnimationCurve& c = curve(ch);
        return c.empty() ? rest : c.Evaluate(t);
    };
    MotionPose p;
    p.offset = {value(MotionChannel::X, 0), value(MotionChannel::Y, 0)};
    p.rotation = value(MotionChannel::Rotation, 0);
    // The uniform curve multiplies both axes: Scale 2 with ScaleX 0.5 and no ScaleY gives (1, 2).
    float uniform = value(MotionChannel::Scale, 1);
    p.scale = {uniform * value(MotionChannel::ScaleX, 1), uniform * value(MotionChannel::ScaleY, 1)};
    p.alpha = value(MotionChannel::Alpha, 1);
    return p;
}

std::optional<MotionChannel> MotionClip::ChannelFromName(std::string_view name) {
    if (name == "x") return MotionChannel::X;
    if (name == "y") return MotionChannel::Y;
    if (name == "rotation") return MotionChannel::Rotation;
    if (name == "scale") return MotionChannel::Scale;
    if (name == "scaleX") return MotionChannel::ScaleX;
    if (name == "scaleY") return MotionChannel::ScaleY;
    if (name == "alpha") return MotionChannel::Alpha;
    return std::nullopt;
}

} // namespace engine
