#pragma once
#include "engine/math/Vector.h"

#include <cmath>

namespace engine {

// A rotation. The game only turns things about the view axis (z), but the full form keeps
// composition and interpolation honest.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    static constexpr Quaternion identity() { return {}; }
    // Euler angles in degrees, applied z, then x, then y.
    static Quaternion Euler(float ex, float ey, float ez);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // The rotation that turns the forward axis (z) along `forward` with its up axis as near
    // `up` as it can be; none for a zero `forward`.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});
    Vector3 eulerAngles() const;
    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    Quaternion normalized() const;
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Normalised linear interpolation, t clamped to 0..1.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static float Angle(const Quaternion& a, const Quaternion& b);
    bool operator==(const Quaternion& o) const { return std::fabs(Dot(*this, o)) > 0.999999f; }
};

} // namespace engine
