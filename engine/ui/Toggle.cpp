/*
 * Clicks and both public setters go through Set, which updates the graphic before listeners hear
 * of it and raises nothing for an unchanged value.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::Set(bool on, bool notify) {
    if (on == on_) {
        ShowState();
        return;
    }
    on_ = on;
    ShowState();
    if (notify) onValueChanged.Invoke(on_);
}

void Toggle::ShowState() {
    if (auto* g = graphic.get()) g->set_enabled(on_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) set_isOn(!on_);
}

} // namespace engine
