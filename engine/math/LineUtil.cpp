/*
 * Solves p1start + r * t = p2start + s * u with cross products, and handles parallel segments
 * apart by projecting the second onto the first.
 */
#include "engine/math/LineUtil.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool LineUtil::IntersectLineSegments2D(Vector2 p1start, Vector2 p1end, Vector2 p2start, Vector2 p2end,
                                       Vector2& intersection) {
    constexpr float kEpsilon = 0.00001f;
    const Vector2 r = p1end - p1start, s = p2end - p2start, q = p2start - p1start;
    const float den = CrossProduct2D(r, s);
    intersection = {0, 0};
    if (std::fabs(den) <= kEpsilon) {
        const float rr = r.sqrMagnitude();
        if (std::fabs(CrossProduct2D(q, r)) > kEpsilon || rr <= 0) return false;
        // Ends of the second segment in units of r. For (0,0)-(4,0) and (2,0)-(6,0) they are 0.5
        // and 1.5, so the overlap is 0.5 to 1 and the result (3, 0).
        float t0 = Vector2::Dot(q, r) / rr;
        float t1 = t0 + Vector2::Dot(s, r) / rr;
        if (t0 > t1) Swap(t0, t1);
        const float lo = std::max(t0, 0.0f), hi = std::min(t1, 1.0f);
        if (lo > hi) return false;
        intersection = p1start + r * ((lo + hi) * 0.5f);
        return true;
    }
    const float u = CrossProduct2D(q, r) / den;
    const float t = CrossProduct2D(q, s) / den;
    if (t < 0 || t > 1 || u < 0 || u > 1) return false;
    intersection = p1start + r * t;
    return true;
}

} // namespace engine
