#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

// A value between a minimum and a maximum shown as a fill and a handle. Dragging or pressing
// on it sets the value from the pointer. The value is always held inside the range (and
// rounded when `wholeNumbers` is on); listeners hear only real changes.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
  public:
    enum class Direction { LeftToRight = 0, RightToLeft, BottomToTop, TopToBottom };
    // Stretched along the slider up to the value (or, for a filled image, filled to it).
    Ref<RectTransform> fillRect;
    // Placed at the value.
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    void set_minValue(float v);
    void set_maxValue(float v);
    void set_wholeNumbers(bool w);
    float value() const { return value_; }
    void set_value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void set_normalizedValue(float n);

    void OnEnable() override { UpdateVisuals(); }
    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& data) override;
    // Moves the fill and handle to the current value.
    void UpdateVisuals();

  private:
    void Set(float v, bool notify);
    float Held(float v) const;
    void SetFromPointer(Vector2 windowPoint);
    bool reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }
    int axis() const {
        return direction == Direction::BottomToTop || direction == Direction::TopToBottom ? 1 : 0;
    }

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

} // namespace engine
