#pragma once
#include "engine/core/Component.h"
#include "engine/core/RoutineMemory.h"
#include "engine/render/SpriteRenderer.h"

#include <vector>

// The hit flash of sprites: a renderer wears the flash material for a moment.
class SimpleFlash : public engine::Component {
  public:
    engine::MaterialPtr flashMaterial;
    engine::MaterialPtr originalMaterial;

    // Flashes the renderer for `duration` seconds of game time.
    void Flash(float duration, engine::SpriteRenderer* spriteRenderer);
    // Flashes every renderer in `renderers` for `duration` seconds of game time, as Flash does
    // for each in turn, with one routine for them all (a hit flashes a whole body).
    void FlashAll(float duration, const std::vector<engine::Ref<engine::SpriteRenderer>>& renderers);
    // The same flash as an unstarted routine, for callers that run it themselves.
    engine::Routine FlashRoutine(float duration, engine::SpriteRenderer* spriteRenderer);

    // Flashes started so far.
    int flashCount() const { return flashCount_; }

  private:
    // Kept in the engine's recycled memory: a fight flashes bodies with every hit.
    using Lit = std::vector<engine::Ref<engine::SpriteRenderer>,
                            engine::RecyclingAllocator<engine::Ref<engine::SpriteRenderer>>>;
    engine::Routine FlashAllRoutine(float duration, Lit renderers);
    int flashCount_ = 0;
};
