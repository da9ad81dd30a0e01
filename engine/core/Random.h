#pragma once
#include "engine/math/Vector.h"

#include <cstdint>

namespace engine {

// A seedable random source with the same draws on every machine (xoshiro128**).
class Random {
  public:
    explicit Random(uint64_t seed = 1) { SetSeed(seed); }
    void SetSeed(uint64_t seed);

    // Uniform float in the closed range [min, max].
    float Range(float min, float max);
    // Uniform integer in the half-open range [min, max); returns min when max <= min.
    int Range(int min, int max);
    // Uniform float in [0, 1].
    float value() { return Range(0.0f, 1.0f); }
    // Uniform point in the unit disc.
    Vector2 insideUnitCircle();
    uint32_t NextUInt();

  private:
    uint32_t s_[4];
};

} // namespace engine
