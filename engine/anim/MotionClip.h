#pragma once
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

#include <array>
#include <optional>
#include <string_view>

namespace engine {

// How far a motion moves its target away from the target's rest pose at one moment.
struct MotionPose {
    Vector2 offset{};    // added to the rest position (world units, or canvas units on a rectangle)
    float rotation = 0;  // degrees about the screen axis, added to the rest rotation
    Vector2 scale{1, 1}; // multiplies the rest scale
    float alpha = 1;     // multiplies into the target's group alpha

    // Blends two poses; t = 0 gives a, t = 1 gives b.
    static MotionPose Lerp(const MotionPose& a, const MotionPose& b, float t);
};

// The animated properties a motion clip can drive.
enum class MotionChannel { X, Y, Rotation, Scale, ScaleX, ScaleY, Alpha, Count };

// A state's motion: one curve per channel over the state's normalised time (0 at its start,
// 1 at its end). Channels without a curve keep their rest value.
class MotionClip {
  public:
    void SetCurve(MotionChannel channel, AnimationCurve curve);
    const AnimationCurve& curve(MotionChannel channel) const;
    bool empty() const;
    // The pose at a normalised time; looping states pass the fraction of the current round.
    MotionPose Evaluate(float normalizedTime) const;

    // "x", "y", "rotation", "scale", "scaleX", "scaleY", "alpha".
    static std::optional<MotionChannel> ChannelFromName(std::string_view name);

  private:
    std::array<AnimationCurve, static_cast<size_t>(MotionChannel::Count)> curves_;
};

} // namespace engine
