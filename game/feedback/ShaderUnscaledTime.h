#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

// Feeds the real time since it started to its image's material as "_UnscaledTime", so an
// animated interface picture keeps moving while the game is frozen.
class ShaderUnscaledTime : public engine::Component {
  public:
    // The image on the same object, found at start.
    engine::Ref<engine::Image> ren;

    void Start() override;
    void Update() override;

  private:
    float startedAt_ = 0;
};
