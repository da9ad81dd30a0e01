#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

// A scroll view: the content moves inside the viewport when dragged, coasts on after release
// (slowing by `decelerationRate` per second) and is held to the viewport's edges, either
// springing back (elastic) or stopping hard (clamped). Runs on real time, so it scrolls while
// the game is paused. Positions and velocity are in the viewport's units.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    Ref<RectTransform> content;
    // The visible window; the scroll view's own rectangle when unset.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds the content takes, roughly, to spring back inside.
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the speed left after one second of coasting.
    float decelerationRate = 0.135f;
    // Raised with the normalised position whenever the content moved.
    UiEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void set_velocity(Vector2 v) { velocity_ = v; }
    // Stops the coasting at once.
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    // 0 at the left or bottom edge, 1 at the right or top edge.
    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void set_normalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const { return NormalizedOn(0); }
    float verticalNormalizedPosition() const { return NormalizedOn(1); }
    void set_horizontalNormalizedPosition(float v) { SetNormalizedOn(0, v); }
    void set_verticalNormalizedPosition(float v) { SetNormalizedOn(1, v); }

    // The content's bounds and the view's rectangle, both in viewport space.
    Rect contentBounds() const;
    Rect viewRect() const;

    void LateUpdate() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

  private:
    RectTransform* view() const;
    // How far the content must move (after moving by `delta`) to sit within the view.
    Vector2 OffsetToFit(Vector2 delta) const;
    bool PointerInView(Vector2 windowPoint, Vector2& local) const;
    void SetContentPosition(Vector2 p);
    float NormalizedOn(int axis) const;
    void SetNormalizedOn(int axis, float v);

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 previousPosition_;
    bool hasPrevious_ = false;
};

} // namespace engine
