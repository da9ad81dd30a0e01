#pragma once
// The world values of a transform as the plain recursive chain gives them, from local values
// only: what the cached world values are checked against, bit for bit.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace transform_chain {

inline engine::Vector3 ChainPoint(const engine::Transform& t, engine::Vector3 p) {
    engine::Vector3 local = t.localRotation() * engine::Vector3::Scale(t.localScale(), p) + t.localPosition();
    return t.parent() ? ChainPoint(*t.parent(), local) : local;
}
inline engine::Vector3 ChainPosition(const engine::Transform& t) {
    return t.parent() ? ChainPoint(*t.parent(), t.localPosition()) : t.localPosition();
}
inline engine::Quaternion ChainRotation(const engine::Transform& t) {
    return t.parent() ? ChainRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
inline engine::Vector3 ChainScale(const engine::Transform& t) {
    return t.parent() ? engine::Vector3::Scale(ChainScale(*t.parent()), t.localScale()) : t.localScale();
}

inline bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
inline bool SameBits(engine::Vector3 a, engine::Vector3 b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
inline bool SameBits(engine::Quaternion a, engine::Quaternion b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

// The random numbers of the random-tree tests.
struct Dice {
    std::mt19937 rng;
    explicit Dice(uint32_t seed) : rng(seed) {}
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }
    engine::Vector3 Vec(float lo, float hi) { return {Uniform(lo, hi), Uniform(lo, hi), Uniform(lo, hi)}; }
};

// `count` objects "t0", "t1"... in random trees: each new one a root one time in four, else a child
// of one made before; `place` sets each one's local values as it is made.
inline std::vector<engine::Transform*> RandomTrees(engine::Engine& e, Dice& dice, int count,
                                                   const std::function<void(engine::Transform&)>& place) {
    std::vector<engine::Transform*> nodes;
    for (int i = 0; i < count; ++i) {
        engine::Transform* parent =
            nodes.empty() || dice.Pick(4) == 0 ? nullptr : nodes[dice.Pick(nodes.size())];
        auto& t = e.CreateGameObject("t" + std::to_string(i), parent).transform();
        place(t);
        nodes.push_back(&t);
    }
    return nodes;
}

} // namespace transform_chain
