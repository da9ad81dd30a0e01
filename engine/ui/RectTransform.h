#pragma once
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"

#include <array>

namespace engine {

// The placement of an interface element inside its parent's rectangle: anchors (fractions of
// the parent rectangle), a pivot (fraction of its own), an anchored position (pivot relative
// to the anchors) and a size delta (size beyond the anchor span). The local position stays the
// stored truth, so moving the transform directly and tweening the anchored position agree.
class RectTransform : public Transform {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void set_anchorMin(Vector2 v);
    void set_anchorMax(Vector2 v);
    // Sets both anchors in one step.
    void SetAnchors(Vector2 min, Vector2 max);
    void set_pivot(Vector2 v);
    void set_sizeDelta(Vector2 v);

    // The pivot's position relative to the anchor reference point.
    Vector2 anchoredPosition() const;
    void set_anchoredPosition(Vector2 v);
    // Lower-left corner relative to the lower-left anchor, and upper-right to the upper-right.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void set_offsetMin(Vector2 v);
    void set_offsetMax(Vector2 v);

    // The rectangle in local space (the pivot is the origin).
    Rect rect() const { return RectIn(ParentRect()); }
    // The rectangle it would have inside a parent rectangle (walkers that already know it).
    Rect RectIn(const Rect& parentRect) const;
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    // Whether a world point, projected along the element's facing, falls inside the rectangle.
    bool ContainsWorldPoint(Vector3 world) const;

    // Sizes along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Pins to one parent edge at an inset with a size (anchors move to that edge).
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Anchors to the parent's top-left corner and places the rectangle `left` and `top` in
    // from it with a size, in one step (what layouts do to each child every frame).
    void PlaceFromTopLeft(float left, float top, Vector2 size);

    // The parent's rectangle, or an empty one at the parent's origin when it is no interface element.
    Rect ParentRect() const;
    // The nearest interface parent, if the parent is one.
    RectTransform* parentRect() const;

    // Kept by the interface draw list: the rectangle and window corners it last worked out, and
    // what they followed from (the move mark, the parent's rectangle, the window mapping's id).
    struct Drawn {
        unsigned long long moveMark = ~0ull, map = 0;
        Rect parentRect, own, bounds;
        std::array<Vector2, 4> corners{};
    };
    mutable Drawn drawn;

  protected:
    void OnParentChanged(Transform* oldParent, bool worldPositionStays) override;

  private:
    static Rect RectOf(const Transform* t);
    Vector2 ReferenceIn(const Rect& parentRect) const;
    // Applies a change to the own layout values while the anchored position stays put, then
    // moves the children whose reference points moved with the rectangle.
    template <class F> void Change(F&& change);
    void PropagateToChildren(const Rect& oldRect, const Rect& newRect);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
};

} // namespace engine
