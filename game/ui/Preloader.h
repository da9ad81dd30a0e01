#pragma once
#include "engine/core/Component.h"

// The only thing in the first scene: loads the game scene as soon as it is created.
class Preloader : public engine::Component {
  public:
    void Awake() override;
};
