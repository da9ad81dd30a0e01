#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

// A 2D shape on its object, found by the overlap queries of Physics2D. The object's layer
// decides which queries see it.
class Collider2D : public Component {
  public:
    // Offset of the shape's centre in the object's local space.
    Vector2 offset{};
    // Triggers only report overlaps; queries skip them unless asked to include them.
    bool isTrigger = false;

    // The shape's centre in world space.
    Vector2 WorldCenter() const;
    // Whether this shape and the other overlap (touching counts).
    bool Overlaps(const Collider2D& other) const;
    // Whether a world point lies inside the shape (the edge counts).
    virtual bool OverlapPoint(Vector2 point) const = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Shape data in world space, used by the overlap tests.
    enum class Shape { Circle, Box };
    virtual Shape shape() const = 0;
    // Circle: radius in x. Box: half extents.
    virtual Vector2 WorldExtents() const = 0;

  private:
    friend class Physics2DWorld;
    long long registrationOrder_ = -1;
};

// A circle collider; its radius scales with the larger of the object's x and y world scale.
class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;
    bool OverlapPoint(Vector2 point) const override;
    Shape shape() const override { return Shape::Circle; }
    Vector2 WorldExtents() const override;
};

// An axis-aligned box collider (the game's shapes never turn); size scales with world scale.
class BoxCollider2D : public Collider2D {
  public:
    Vector2 size{1, 1};
    bool OverlapPoint(Vector2 point) const override;
    Shape shape() const override { return Shape::Box; }
    Vector2 WorldExtents() const override;
};

} // namespace engine
