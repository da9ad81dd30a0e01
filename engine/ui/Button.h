#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A control that runs its click listeners when tapped while interactable.
class Button : public Selectable, public IPointerClickHandler {
  public:
    UiEvent<> onClick;
    void OnPointerClick(PointerEventData& data) override;
};

} // namespace engine
