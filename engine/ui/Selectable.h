#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class Graphic;
class RectTransform;

// Tints a control shows in each state; the renderer multiplies the target graphic by them.
struct ColorBlock {
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// Base of the controls that react to the pointer (buttons, toggles, sliders).
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    enum class State { Normal = 0, Pressed = 1, Disabled = 2 };

    bool interactable = true;
    // The graphic that shows the state.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    // Interactable itself, enabled, active, and not switched off by a canvas group above it.
    bool IsInteractable() const;
    State state() const;
    // The tint for the current state.
    Color stateColor() const;
    bool isPressed() const { return pressed_; }
    // The control's rectangle (null when the object was not made with one).
    RectTransform* rectTransform() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnDisable() override { pressed_ = false; }

  private:
    bool pressed_ = false;
};

} // namespace engine
