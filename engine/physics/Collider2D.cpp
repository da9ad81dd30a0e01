/*
 * Keeps a collider registered with the Physics2DWorld while it is enabled, and answers overlap
 * tests in world space. Centre and extents are worked out from the transform on each call, so a
 * moved or rescaled object is seen at its new place by the next test. Overlaps chooses its test by
 * the two shapes and reads their sizes through WorldExtents.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector2 Collider2D::WorldCenter() const {
    return transform().TransformPoint(Vector3(offset)).xy();
}

void Collider2D::OnEnable() {
    engine().GetSystem<Physics2DWorld>().Register(*this);
}

void Collider2D::OnDisable() {
    // The lookup may give null, and then there is nothing to leave.
    if (auto* world = engine().FindSystem<Physics2DWorld>()) world->Unregister(*this);
}

bool Collider2D::Overlaps(const Collider2D& other) const {
    Vector2 a = WorldCenter(), b = other.WorldCenter();
    Vector2 ea = WorldExtents(), eb = other.WorldExtents();
    if (shape() == Shape::Circle && other.shape() == Shape::Circle) {
        float r = ea.x + eb.x;
        return (a - b).sqrMagnitude() <= r * r;
    }
    if (shape() == Shape::Box && other.shape() == Shape::Box)
        return std::fabs(a.x - b.x) <= ea.x + eb.x && std::fabs(a.y - b.y) <= ea.y + eb.y;
    // Circle against box: the nearest point of the box to the circle's centre.
    const bool selfCircle = shape() == Shape::Circle;
    Vector2 c = selfCircle ? a : b, bc = selfCircle ? b : a;
    float r = selfCircle ? ea.x : eb.x;
    Vector2 he = selfCircle ? eb : ea;
    // A centre inside the box is its own nearest point, so the distance is 0. Outside, a circle at
    // (3, 0) with radius 1.5 and a box of half width 2 at the origin give (2, 0), and 1 <= 2.25
    // overlaps.
    Vector2 nearest{std::clamp(c.x, bc.x - he.x, bc.x + he.x), std::clamp(c.y, bc.y - he.y, bc.y + he.y)};
    return (c - nearest).sqrMagnitude() <= r * r;
}

Vector2 CircleCollider2D::WorldExtents() const {
    Vector3 s = transform().lossyScale();
    // Mirrored objects have negative scale, so the sign is dropped.
    float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    return {r, r};
}

bool CircleCollider2D::OverlapPoint(Vector2 point) const {
    float r = WorldExtents().x;
    return (point - WorldCenter()).sqrMagnitude() <= r * r;
}

Vector2 BoxCollider2D::WorldExtents() const {
    Vector3 s = transform().lossyScale();
    // Size 4 at scale -0.5 gives a half extent of 1.
    return {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f};
}

bool BoxCollider2D::OverlapPoint(Vector2 point) const {
    Vector2 c = WorldCenter(), he = WorldExtents();
    return std::fabs(point.x - c.x) <= he.x && std::fabs(point.y - c.y) <= he.y;
}

} // namespace engine
