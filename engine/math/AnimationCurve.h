#pragma once
#include <span>
#include <vector>

namespace engine {

// One key of a curve: value at a time, with the slopes leaving it on either side.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A designer curve: cubic Hermite pieces between keys, held flat before the first key and after
// the last one.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    float Evaluate(float t) const { return Evaluate(keys_, t); }
    // The same curve over keys kept elsewhere, sorted by time.
    static float Evaluate(std::span<const Keyframe> keys, float t);
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: slow in, slow out.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);

  private:
    std::vector<Keyframe> keys_;
};

} // namespace engine
