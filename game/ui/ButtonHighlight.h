#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"

// A shine that sweeps across a button every few seconds while the button is shown.
class ButtonHighlight : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> highlightImage;
    float moveDuration = 0.1f;
    float minDelay = 2;
    float maxDelay = 5;
    float moveDistance = 600;

    void OnEnable() override;

  private:
    engine::Routine Sweep();
};
