/*
 * Derives a rectangle from anchors, pivot and `sizeDelta` within the parent's rectangle. Only the
 * local position is stored, and the anchored position and offsets are worked out from it. A
 * changed parent rectangle therefore does not move children by itself: code that alters size or
 * anchors must also run `PropagateToChildren`, as `Change` and `PlaceFromTopLeft` do.
 */
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
} // namespace

// A missing parent or one without a `RectTransform` counts as a default `Rect`.
Rect RectTransform::RectOf(const Transform* t) {
    if (auto* rt = t ? t->As<RectTransform>() : nullptr) return rt->rect();
    return {};
}

RectTransform* RectTransform::parentRect() const {
    return parent() ? parent()->As<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRect() const {
    return RectOf(parent());
}

// The result is relative to the element's own pivot. Anchors 0 to 1 in a parent 200 wide with
// `sizeDelta` -20 give a width of 180, and pivot 0.5 puts its left edge at -90.
Rect RectTransform::RectIn(const Rect& p) const {
    Vector2 span = Mul(anchorMax_ - anchorMin_, p.size());
    Vector2 size = span + sizeDelta_;
    Vector2 mn = -Mul(pivot_, size);
    return {mn.x, mn.y, size.x, size.y};
}

// Finds the point that anchored positions are measured from, in the parent's space: the pivot's
// fraction of the way between the two anchors.
Vector2 RectTransform::ReferenceIn(const Rect& p) const {
    Vector2 amin = p.min() + Mul(anchorMin_, p.size());
    Vector2 amax = p.min() + Mul(anchorMax_, p.size());
    return amin + Mul(amax - amin, pivot_);
}

// The anchored position and old rectangle depend on the fields about to change, so both are read
// first. The anchored position is then restored around the new reference point.
template <class F> void RectTransform::Change(F&& change) {
    Rect parent = ParentRect();
    Vector2 anchored = anchoredPosition();
    Rect oldRect = RectIn(parent);
    change();
    Vector2 p = ReferenceIn(parent) + anchored;
    Vector3 lp = localPosition();
    set_localPosition({p.x, p.y, lp.z});
    PropagateToChildren(oldRect, RectIn(parent));
}

void RectTransform::PropagateToChildren(const Rect& oldRect, const Rect& newRect) {
    // Children depend on this rectangle alone, so the walk ends wherever it stays the same, as
    // below an element of fixed size.
    if (oldRect == newRect) return;
    for (Transform* child : children()) {
        auto* c = child->As<RectTransform>();
        if (!c) continue;
        Vector3 lp = c->localPosition();
        Vector2 anchored = lp.xy() - c->ReferenceIn(oldRect);
        Vector2 p = c->ReferenceIn(newRect) + anchored;
        c->set_localPosition({p.x, p.y, lp.z});
        c->PropagateToChildren(c->RectIn(oldRect), c->RectIn(newRect));
    }
}

// When the world position stays, the local position is left alone here, yet stretched anchors can
// still change the size, so the children are updated either way.
void RectTransform::OnParentChanged(Transform* oldParent, bool worldPositionStays) {
    Rect oldParentRect = RectOf(oldParent);
    Rect newParentRect = ParentRect();
    if (!worldPositionStays) {
        Vector3 lp = localPosition();
        Vector2 anchored = lp.xy() - ReferenceIn(oldParentRect);
        Vector2 p = ReferenceIn(newParentRect) + anchored;
        set_localPosition({p.x, p.y, lp.z});
    }
    PropagateToChildren(RectIn(oldParentRect), RectIn(newParentRect));
}

void RectTransform::set_anchorMin(Vector2 v) {
    Change([&] { anchorMin_ = v; });
}
void RectTransform::set_anchorMax(Vector2 v) {
    Change([&] { anchorMax_ = v; });
}
// Sets both anchors in one change, so the children are moved once and never see a half-changed
// rectangle.
void RectTransform::SetAnchors(Vector2 mn, Vector2 mx) {
    Change([&] {
        anchorMin_ = mn;
        anchorMax_ = mx;
    });
}
// The anchored position is kept, so the rectangle shifts: with both anchors together and width
// 100, moving the pivot from 0 to 1 shifts it 100 to the left.
void RectTransform::set_pivot(Vector2 v) {
    Change([&] { pivot_ = v; });
}
void RectTransform::set_sizeDelta(Vector2 v) {
    Change([&] { sizeDelta_ = v; });
}

Vector2 RectTransform::anchoredPosition() const {
    return localPosition().xy() - ReferenceIn(ParentRect());
}

void RectTransform::set_anchoredPosition(Vector2 v) {
    Vector2 p = ReferenceIn(ParentRect()) + v;
    Vector3 lp = localPosition();
    set_localPosition({p.x, p.y, lp.z});
}

Vector2 RectTransform::offsetMin() const {
    Rect p = ParentRect();
    Rect r = RectIn(p);
    Vector2 amin = p.min() + Mul(anchorMin_, p.size());
    return localPosition().xy() + r.min() - amin;
}

Vector2 RectTransform::offsetMax() const {
    Rect p = ParentRect();
    Rect r = RectIn(p);
    Vector2 amax = p.min() + Mul(anchorMax_, p.size());
    return localPosition().xy() + r.max() - amax;
}

// Keeps the upper-right corner still. For a shift of 10 at pivot 0.5 the width drops by 10 and the
// pivot moves 5, so the left edge moves 10 and the right edge stays.
void RectTransform::set_offsetMin(Vector2 v) {
    Vector2 shift = v - offsetMin();
    Vector2 one{1, 1};
    Vector2 anchored = anchoredPosition() + Mul(shift, one - pivot_);
    set_sizeDelta(sizeDelta_ - shift);
    set_anchoredPosition(anchored);
}

void RectTransform::set_offsetMax(Vector2 v) {
    Vector2 shift = v - offsetMax();
    Vector2 anchored = anchoredPosition() + Mul(shift, pivot_);
    set_sizeDelta(sizeDelta_ + shift);
    set_anchoredPosition(anchored);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3{r.x, r.y, 0}, Vector3{r.x, r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.y, 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    for (auto& p : c)
        p = TransformPoint(p);
    return c;
}

// Testing in local space makes rotation and scale count; depth is ignored.
bool RectTransform::ContainsWorldPoint(Vector3 world) const {
    Vector3 local = InverseTransformPoint(world);
    return rect().Contains(local.xy());
}

// Solves size = anchor span + `sizeDelta`: a width of 150 in a parent of 200 with anchors 0 to 1
// needs -50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect p = ParentRect();
    Vector2 sd = sizeDelta_;
    if (axis == Axis::Horizontal)
        sd.x = size - (anchorMax_.x - anchorMin_.x) * p.width;
    else
        sd.y = size - (anchorMax_.y - anchorMin_.y) * p.height;
    set_sizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    bool horizontal = edge == Edge::Left || edge == Edge::Right;
    bool fromMax = edge == Edge::Right || edge == Edge::Top;
    float anchor = fromMax ? 1.0f : 0.0f;
    Vector2 mn = anchorMin_, mx = anchorMax_, sd = sizeDelta_;
    Vector2 ap = anchoredPosition();
    if (horizontal) {
        // With both anchors on the edge the span is zero, so `sizeDelta` is the size itself.
        mn.x = mx.x = anchor;
        sd.x = size;
    } else {
        mn.y = mx.y = anchor;
        sd.y = size;
    }
    Change([&] {
        anchorMin_ = mn;
        anchorMax_ = mx;
        sizeDelta_ = sd;
    });
    // The pivot sits inset + pivot * size away from the chosen edge, inwards.
    if (horizontal) {
        float offset = inset + pivot_.x * size;
        // Inwards from the right is negative: inset 10, size 100 and pivot 0.5 give -60.
        ap.x = fromMax ? -(inset + (1 - pivot_.x) * size) : offset;
    } else {
        float offset = inset + pivot_.y * size;
        ap.y = fromMax ? -(inset + (1 - pivot_.y) * size) : offset;
    }
    set_anchoredPosition(ap);
}

void RectTransform::PlaceFromTopLeft(float left, float top, Vector2 size) {
    Rect parent = ParentRect();
    Vector2 corner{0, 1};
    // Y points up, so distances from the top are negative: left 10, top 20, size 100x40 and a
    // centred pivot give (60, -40).
    Vector2 anchored{left + pivot_.x * size.x, -(top + (1 - pivot_.y) * size.y)};
    // With the same anchors and size the rectangle is unchanged, so the children need no update
    // and at most the position is written.
    if (anchorMin_ == corner && anchorMax_ == corner && sizeDelta_ == size) {
        Vector2 p = ReferenceIn(parent) + anchored;
        Vector3 lp = localPosition();
        if (lp.x != p.x || lp.y != p.y) set_localPosition({p.x, p.y, lp.z});
        return;
    }
    Rect oldRect = RectIn(parent);
    anchorMin_ = anchorMax_ = corner;
    sizeDelta_ = size;
    // Must follow the anchor change, because `ReferenceIn` reads the anchors.
    Vector2 p = ReferenceIn(parent) + anchored;
    set_localPosition({p.x, p.y, localPosition().z});
    PropagateToChildren(oldRect, RectIn(parent));
}

} // namespace engine
