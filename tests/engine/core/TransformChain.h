#pragma once
// The world values of a transform as the plain recursive chain gives them, from local values
// only: what the cached world values are checked against, bit for bit.
#include "engine/core/Transform.h"

#include <bit>
#include <cstdint>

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

} // namespace transform_chain
