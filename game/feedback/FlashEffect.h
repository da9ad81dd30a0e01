#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <memory>

// A colour flash over an object's sprite: the renderer wears its own copy of a flash material
// whose strength ("_Fade") follows a curve, then its own material again. Attached on demand,
// it removes itself two seconds after the flash. Nothing flashes while flashes are switched off.
class FlashEffect : public engine::Component {
  public:
    // Logs the missing-renderer warning.
    static inline bool verboseLogs = false;

    // Flashes in `flashColor` for `duration` seconds; with `applyToChildren` every sprite below
    // (except those tagged "IgnoreFlash") flashes too.
    void StartFlashEffect(const engine::AnimationCurve& flashAnimation,
                          const engine::MaterialPtr& flashMaterial, engine::Color flashColor,
                          float duration = 0.5f, bool applyToChildren = false, bool unscaledTime = false);
    // Ends the flash at once and removes the component.
    void StopFlash();

    bool flashing() const { return flashMatAdded; }

  private:
    engine::Routine FlashRoutine(engine::AnimationCurve curve, engine::Color color, float duration,
                                 bool unscaled);
    void AddFlashMaterial(engine::SpriteRenderer& r, const engine::MaterialPtr& flashMaterial);
    void RemoveFlashMaterial();

    bool flashMatAdded = false;
    std::shared_ptr<engine::Material> tempFlashMat;
    engine::MaterialPtr originalMaterial_;
};
