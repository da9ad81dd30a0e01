/*
 * Moves a content rectangle inside a view by dragging, coasting and springing, and converts its
 * position to and from a 0 to 1 fraction. Drag events place the content directly from the pointer,
 * while the late update measures its speed during the drag and uses that speed after release. Both
 * ask the same fitting routine how far the content lies outside the view, then apply the result
 * according to the movement type. Edge tests are made in the view's local space, but what gets
 * moved is the content's anchored position.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
float& On(Vector2& v, int axis) {
    return axis ? v.y : v.x;
}
float On(const Vector2& v, int axis) {
    return axis ? v.y : v.x;
}

// Critically damped approach to a target: eases in without overshooting.
float SpringTowards(float current, float target, float& speed, float smoothTime, float dt) {
    // The floor avoids a division by zero when the elasticity is 0; the content then snaps back
    // almost at once.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // This polynomial approximates exp(-x). It stays between 0 and 1 for any positive step, so a
    // long frame cannot make the spring blow up.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    return target + (change + temp) * decay;
}

// Pulling past the edge gives less and less: the overshoot never exceeds the view size.
float Resisted(float overshoot, float viewSize) {
    if (viewSize <= 0) return 0;
    // With a view of 100, a pull of 50 shows as 33.3 and a pull of 300 as 75. The sign of the
    // overshoot is kept.
    return overshoot * viewSize / (viewSize + std::fabs(overshoot));
}
} // namespace

RectTransform* ScrollRect::view() const {
    if (auto* v = viewport.get()) return v;
    return dynamic_cast<RectTransform*>(&transform());
}

Rect ScrollRect::viewRect() const {
    RectTransform* v = view();
    return v ? v->rect() : Rect{};
}

Rect ScrollRect::contentBounds() const {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return {};
    // Going through world corners takes the content's scale and rotation into account; the result
    // is the upright box around them in view space.
    auto corners = c->GetWorldCorners();
    Vector2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (auto& w : corners) {
        Vector2 p = v->InverseTransformPoint(w).xy();
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return Rect::MinMax(mn, mx);
}

// Returns the correction per axis, zero where the content already covers the view or the axis is
// locked. The delta lets callers test a move before making it.
Vector2 ScrollRect::OffsetToFit(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Rect view = viewRect();
    Rect bounds = contentBounds();
    Vector2 pivot = content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis ? vertical : horizontal)) continue;
        float mn = On(bounds.min(), axis) + On(delta, axis);
        float mx = On(bounds.max(), axis) + On(delta, axis);
        float viewMin = On(view.min(), axis), viewMax = On(view.max(), axis);
        // Content smaller than the view is treated as view-sized, placed by its pivot.
        float excess = (viewMax - viewMin) - (mx - mn);
        if (excess > 0) {
            // Content 60 high in a view of 100 with pivot y 1 has an excess of 40, all added
            // below, so the content rests against the top edge.
            mn -= excess * On(pivot, axis);
            mx += excess * (1 - On(pivot, axis));
        }
        // Only one edge can need correcting here, since the span is now at least as large as the
        // view.
        if (mn > viewMin)
            On(offset, axis) = viewMin - mn;
        else if (mx < viewMax)
            On(offset, axis) = viewMax - mx;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    // Locked axes keep their present value, so drags and coasting need not filter them out.
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p == now) return;
    c->set_anchoredPosition(p);
    // Raised after the move so that listeners read the new position; an unchanged position has
    // already returned and raises nothing.
    onValueChanged.Invoke(normalizedPosition());
}

// Converts a window point to the view's local space. On failure it returns false and leaves the
// output untouched, so callers must check the result.
bool ScrollRect::PointerInView(Vector2 windowPoint, Vector2& local) const {
    RectTransform* v = view();
    Canvas* canvas = v ? Canvas::RootCanvasOf(v->gameObject()) : nullptr;
    if (!canvas) return false;
    auto world = canvas->WindowToWorldOnPlane(windowPoint, *v);
    if (!world) return false;
    local = v->InverseTransformPoint(*world).xy();
    return true;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Pressing on a coasting list stops it, even if no drag follows.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!isActiveAndEnabled() || !content) return;
    // Measure from where the finger went down, so the list tracks it exactly once the drag
    // threshold is passed.
    if (!PointerInView(data.pressPosition, pointerStart_)) return;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || !content) return;
    Vector2 local;
    if (!PointerInView(data.position, local)) return;
    // The target comes from the start of the drag rather than from the last event, so resistance
    // and clamping do not build up from one event to the next.
    Vector2 target = contentStart_ + (local - pointerStart_);
    Vector2 offset = OffsetToFit(target - content->anchoredPosition());
    if (movementType == MovementType::Clamped) {
        target += offset;
    } else if (movementType == MovementType::Elastic) {
        Rect view = viewRect();
        for (int axis = 0; axis < 2; ++axis) {
            float o = On(offset, axis);
            // Adding the full offset would put the content at the edge; taking off the resisted
            // part leaves that much overshoot. In a view of 100, an offset of -50 changes the
            // target by -16.7, leaving 33.3 outside.
            if (o != 0) On(target, axis) += o - Resisted(o, On(view.size(), axis));
        }
    }
    SetContentPosition(target);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    // Forgetting the previous position keeps a move made while disabled from being measured as
    // speed later.
    hasPrevious_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = engine().time().unscaledDeltaTime();
    Vector2 offset = OffsetToFit({});
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 pos = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = On(velocity_, axis);
            if (!(axis ? vertical : horizontal)) {
                v = 0;
                continue;
            }
            if (movementType == MovementType::Elastic && On(offset, axis) != 0) {
                float& p = On(pos, axis);
                // The spring works with inertia off too, and it starts from the coasting speed, so
                // a fling past the edge carries on a little before turning back.
                p = SpringTowards(p, p + On(offset, axis), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // Raising the rate to the frame time makes the slowdown independent of frame rate:
                // 0.135 gives about 0.967 per frame at 60 frames a second, and 0.135 after a full
                // second.
                v *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
                if (std::fabs(v) < 1) v = 0;
                On(pos, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The planned move is tested before it is applied, so clamped content is never shown
            // past the edge; the speed is dropped on the axis that hit it.
            Vector2 fix = OffsetToFit(pos - c->anchoredPosition());
            pos += fix;
            for (int axis = 0; axis < 2; ++axis)
                if (On(fix, axis) != 0) On(velocity_, axis) = 0;
        }
        SetContentPosition(pos);
    }
    if (dragging_ && inertia && dt > 0 && hasPrevious_) {
        // Follow the finger's speed, smoothed so one jerky frame does not fling the list.
        Vector2 measured = (c->anchoredPosition() - previousPosition_) / dt;
        // At 60 frames a second each frame moves the speed a sixth of the way to the measured one.
        // Holding still before release therefore lets it die down.
        velocity_ = Vector2::LerpUnclamped(velocity_, measured, std::min(1.0f, dt * 10));
    }
    // Must follow both the coasting and the measuring above, which compares against the position
    // left by the previous frame.
    previousPosition_ = c->anchoredPosition();
    hasPrevious_ = true;
}

float ScrollRect::NormalizedOn(int axis) const {
    Rect bounds = contentBounds();
    Rect view = viewRect();
    float contentSize = On(bounds.size(), axis), viewSize = On(view.size(), axis);
    float contentMin = On(bounds.min(), axis), viewMin = On(view.min(), axis);
    // Content that fits has no scroll range, and dividing by it would give zero or a negative
    // number, so the answer is one end or the other.
    if (contentSize <= viewSize) return viewMin > contentMin ? 1.0f : 0.0f;
    // Content of 300 starting at -50 in a view of 100 starting at 0 gives 50 / 200 = 0.25.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedOn(int axis, float v) {
    RectTransform* c = content.get();
    if (!c) return;
    Rect bounds = contentBounds();
    Rect view = viewRect();
    float contentSize = On(bounds.size(), axis), viewSize = On(view.size(), axis);
    // The inverse of the fraction above: 0.25 with the same sizes wants the content to start at 0
    // - 0.25 * 200 = -50.
    float wantedMin = On(view.min(), axis) - v * (contentSize - viewSize);
    float shift = wantedMin - On(bounds.min(), axis);
    Vector2 pos = c->anchoredPosition();
    On(pos, axis) += shift;
    // Set directly: a position asked for on a locked axis is still honoured.
    if (pos != c->anchoredPosition()) {
        c->set_anchoredPosition(pos);
        onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::set_normalizedPosition(Vector2 v) {
    SetNormalizedOn(0, v.x);
    SetNormalizedOn(1, v.y);
}

} // namespace engine
