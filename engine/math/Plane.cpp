/*
 * Puts origin + direction * t into the plane equation and solves for t, in units of the
 * direction's length.
 */
#include "engine/math/Plane.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

bool PlaneRaycast(const Ray& ray, const Plane& plane, Vector3& hit) {
    hit = {0, 0, 0};
    const float den = Vector3::Dot(plane.normal, ray.direction);
    // Scaled by den itself, so only a den of practically zero counts as parallel.
    const float tolerance = std::max(1e-6f * std::fabs(den), std::numeric_limits<float>::denorm_min() * 8);
    if (std::fabs(den) <= tolerance) return false;
    const float t = (-Vector3::Dot(plane.normal, ray.origin) - plane.distance) / den;
    if (t <= 0) return false;
    hit = ray.GetPoint(t);
    return true;
}

} // namespace engine
