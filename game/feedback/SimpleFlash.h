#pragma once
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"

// The hit flash of sprites: a renderer wears the flash material for a moment.
class SimpleFlash : public engine::Component {
  public:
    engine::MaterialPtr flashMaterial;
    engine::MaterialPtr originalMaterial;

    // Flashes the renderer for `duration` seconds of game time.
    void Flash(float duration, engine::SpriteRenderer* spriteRenderer);
    // The same flash as an unstarted routine, for callers that run it themselves.
    engine::Routine FlashRoutine(float duration, engine::SpriteRenderer* spriteRenderer);

    // Flashes started so far.
    int flashCount() const { return flashCount_; }

  private:
    int flashCount_ = 0;
};
