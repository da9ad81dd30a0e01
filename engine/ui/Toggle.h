#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;

// An on/off control: a tap flips it; its check mark shows while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
  public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return on_; }
    void set_isOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    void OnEnable() override { ShowState(); }
    void OnPointerClick(PointerEventData& data) override;

  private:
    void Set(bool on, bool notify);
    void ShowState();
    bool on_ = false;
};

} // namespace engine
