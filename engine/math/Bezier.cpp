/*
 * Samples cubic Bezier pieces and joins them into paths. A BezierPoint keeps each handle as a
 * rotation and a length; the getters rebuild the offset vector from them and the setters split it
 * again. handleType decides which of those fields the out handle uses, so it can share the in
 * handle's. GetCurve turns neighbouring points into control points for GetBezier.
 */
#include "engine/math/Bezier.h"

#include <algorithm>

namespace engine {

// Arguments come as ends then handles, but the curve runs p1, h1, h2, p2. On one axis with 0, 0,
// 1, 1 and t = 0.5, the first pass gives 0, 0.5, 1, the second 0.25, 0.75, and the last 0.5.
Vector3 BezierUtil::EvaluateBezier(Vector3 p1, Vector3 p2, Vector3 h1, Vector3 h2, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Vector3 a = Vector3::Lerp(p1, h1, t), b = Vector3::Lerp(h1, h2, t), c = Vector3::Lerp(h2, p2, t);
    Vector3 ab = Vector3::Lerp(a, b, t), bc = Vector3::Lerp(b, c, t);
    return Vector3::Lerp(ab, bc, t);
}

std::vector<Vector3> BezierUtil::GetBezier(Vector3 p1, Vector3 p2, Vector3 h1, Vector3 h2,
                                           int pointsOnBezier) {
    std::vector<Vector3> points;
    // Also keeps the divisor pointsOnBezier - 1 above zero; five points get t = 0, 0.25, 0.5, 0.75
    // and 1.
    if (pointsOnBezier < 2) return points;
    points.reserve(static_cast<size_t>(pointsOnBezier));
    for (int i = 0; i < pointsOnBezier; ++i)
        points.push_back(
            EvaluateBezier(p1, p2, h1, h2, static_cast<float>(i) / static_cast<float>(pointsOnBezier - 1)));
    return points;
}

void BezierUtil::DrawBezier(Vector3 p1, Vector3 p2, Vector3 h1, Vector3 h2, int pointsOnBezier,
                            const std::function<void(Vector3, Vector3)>& drawLineAction) {
    if (!drawLineAction) return;
    auto points = GetBezier(p1, p2, h1, h2, pointsOnBezier);
    for (size_t i = 1; i < points.size(); ++i)
        drawLineAction(points[i - 1], points[i]);
}

namespace {
constexpr Vector3 kForward{0, 0, 1};
constexpr Vector3 kBack{0, 0, -1};
} // namespace

Vector3 BezierPoint::handleIn() const {
    return (rotationIn * kForward) * distanceIn;
}

void BezierPoint::set_handleIn(Vector3 v) {
    // The current up direction is passed along so that the handle keeps its roll as far as the new
    // direction allows.
    rotationIn = Quaternion::LookRotation(v, rotationIn * Vector3::up());
    distanceIn = v.magnitude();
}

// With rotationIn at identity, distanceIn 2 and distanceOut 5, Mirror gives (0,0,-2) and Linear
// (0,0,-5); Broken ignores the in handle.
Vector3 BezierPoint::handleOut() const {
    switch (handleType) {
    case BezierHandleType::Broken:
        return (rotationOut * kForward) * distanceOut;
    case BezierHandleType::Linear:
        return (rotationIn * kBack) * distanceOut;
    case BezierHandleType::Mirror:
    default:
        return (rotationIn * kBack) * distanceIn;
    }
}

// Outside Broken the direction lives in rotationIn, hence the negated vector: setting the out
// handle swings the in handle too, and under Mirror also changes its length.
void BezierPoint::set_handleOut(Vector3 v) {
    switch (handleType) {
    case BezierHandleType::Broken:
        rotationOut = Quaternion::LookRotation(v, rotationOut * Vector3::up());
        distanceOut = v.magnitude();
        break;
    case BezierHandleType::Linear:
        rotationIn = Quaternion::LookRotation(-v, rotationIn * Vector3::up());
        distanceOut = v.magnitude();
        break;
    case BezierHandleType::Mirror:
    default:
        rotationIn = Quaternion::LookRotation(-v, rotationIn * Vector3::up());
        distanceIn = v.magnitude();
        break;
    }
}

std::vector<Vector3> BezierPoint::GetCurve(const std::vector<BezierPoint>& points, bool loop,
                                           int resolution) {
    std::vector<Vector3> curve;
    const size_t n = points.size();
    if (n < 2) return curve;
    // A loop adds a segment from the last point back to the first, whose end is kept. Three points
    // at resolution 10 give 9 + 10 = 19 samples open and 9 + 9 + 10 = 28 looped, the last
    // repeating the first.
    const size_t segments = loop ? n : n - 1;
    for (size_t s = 0; s < segments; ++s) {
        const BezierPoint& previous = points[s];
        const BezierPoint& next = points[(s + 1) % n];
        auto part = BezierUtil::GetBezier(previous.position, next.position, previous.handleOutPosition(),
                                          next.handleInPosition(), resolution);
        // Each segment's end is the next one's start.
        if (s + 1 < segments && !part.empty()) part.pop_back();
        curve.insert(curve.end(), part.begin(), part.end());
    }
    return curve;
}

} // namespace engine
