#pragma once
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <cmath>

namespace engine {

// A vector of four floats (a rotation's components as stored).
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

namespace VectorExtensions {
constexpr Vector2 ToXY(Vector3 v) {
    return {v.x, v.y};
}
constexpr Vector2 ToXZ(Vector3 v) {
    return {v.x, v.z};
}
constexpr Vector2 ToYZ(Vector3 v) {
    return {v.y, v.z};
}
// (v.x, y, v.y): a flat vector laid on the ground plane at height y.
constexpr Vector3 ToX_Y(Vector2 v, float y) {
    return {v.x, y, v.y};
}
constexpr Quaternion AsQuaternion(Vector4 v) {
    return {v.x, v.y, v.z, v.w};
}
} // namespace VectorExtensions

namespace UtilityExtensions {
// The direction's angle from the x axis, in degrees.
inline float ToEulerAngle(Vector2 vector) {
    return std::atan2(vector.y, vector.x) * Mathf::Rad2Deg;
}
// The unit vector from `from` to `to`; zero when they (almost) coincide.
inline Vector3 DirectionTo(Vector3 from, Vector3 to) {
    Vector3 d = to - from;
    float m = d.magnitude();
    return m < 0.00001f ? Vector3{} : d / m;
}
} // namespace UtilityExtensions

} // namespace engine
