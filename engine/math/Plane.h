#pragma once
#include "engine/math/Vector.h"

namespace engine {

// A half-line from a point in a direction.
struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The points p with normal . p + distance = 0.
struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;
    // The plane with this normal through `point`.
    static Plane Through(Vector3 inNormal, Vector3 point) {
        Vector3 n = inNormal.normalized();
        return {n, -Vector3::Dot(n, point)};
    }
};

// Where the ray meets the plane in front of its origin. False, with (0, 0, 0), when it runs
// parallel to the plane or meets it only behind.
bool PlaneRaycast(const Ray& ray, const Plane& plane, Vector3& hit);

} // namespace engine
