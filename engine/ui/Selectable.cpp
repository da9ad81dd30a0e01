/*
 * Works out a control's state and tint afresh on each request from its own switches, the canvas
 * groups and a stored pressed flag, so no change notification is needed.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Selectable::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

Selectable::State Selectable::state() const {
    // Disabled wins over a press still held; the flag itself survives and shows again if
    // interaction returns before release.
    if (!IsInteractable()) return State::Disabled;
    return pressed_ ? State::Pressed : State::Normal;
}

Color Selectable::stateColor() const {
    switch (state()) {
    case State::Pressed:
        return colors.pressedColor;
    case State::Disabled:
        return colors.disabledColor;
    default:
        return colors.normalColor;
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    // A press that begins while the control is not interactable is not remembered.
    pressed_ = IsInteractable();
}
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

} // namespace engine
