#pragma once
#include "engine/core/Component.h"

// Restarts the entry and loop animations below it each time it is shown: on enable it applies
// every ImageTweener among its descendants (inactive ones too) that plays at start.
class TweenNotifier : public engine::Component {
  public:
    void OnEnable() override;
};
