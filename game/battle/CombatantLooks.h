#pragma once
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <vector>

class SimpleFlash;

// Looks that soldiers and gods share; each passes its own numbers.
namespace combatant_looks {

using Sprites = std::vector<engine::Ref<engine::SpriteRenderer>>;

// Re-sorts the sprites by the height `y` once it has moved since `lastY`: lower on the screen
// draws in front, and the list keeps its own order on top of that.
void SortByHeight(const Sprites& sprites, float y, float& lastY);

// Flashes every sprite white for a moment (nothing without a flash).
void FlashAll(SimpleFlash* flash, const Sprites& sprites);

// Gives a combatant its side's mark under the feet (a round ring or a spiked diamond), told
// apart by shape as well as colour; it replaces the shadow's picture, so a crowd draws nothing
// more. Without a mark the shadow stays as it is.
void MarkSide(engine::Transform& root, const engine::SpritePtr& mark);

// Where an arrow leaves, from `root`: the second-to-last sprite as it stands (call it at rest,
// before any animation), or nothing with fewer than two.
engine::Vector3 ArrowReleaseOffset(const Sprites& sprites, const engine::Transform& root);

// Shows a share of health (clamped to 0..1) on a health bar's fill: through the bar's
// HealthbarCanvas when it has one (so the red of lost health lags behind), else on the fill.
void ShowHealth(engine::Image* fill, float share);

// Fades a health bar in while the last hit is under `showFor` seconds old and the owner lives,
// and out otherwise, a little every frame of `dt`.
void FadeBar(engine::CanvasGroup& group, float now, float lastHitTime, float showFor, float health, float dt);

// A quick squash and stretch of `t`, by a random share in [minShare, maxShare], over about
// `duration` seconds (jittered), back to `restScale` (its present scale when that is zero); it
// runs on unscaled time and replaces the squash held in `slot`.
void HitSquash(engine::Random& rnd, engine::Transform& t, engine::Vector3 restScale, float minShare,
               float maxShare, float duration, engine::Tween& slot);

} // namespace combatant_looks
