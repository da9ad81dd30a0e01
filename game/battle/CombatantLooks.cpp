/*
 * Small visual effects applied to a combatant's sprites, health bar and body. The functions keep
 * no state: the caller holds what must last between calls, such as the last sorted height and the
 * running squash tween, and passes it in by reference.
 */
#include "game/battle/CombatantLooks.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/DrawOrder.h"
#include "game/feedback/HealthbarCanvas.h"
#include "game/feedback/SimpleFlash.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

namespace combatant_looks {

void SortByHeight(const Sprites& sprites, float y, float& lastY) {
    // lastY changes only on a re-sort, so slow drift adds up: in steps of 0.004 the third one, at
    // 0.012, triggers it.
    if (std::fabs(y - lastY) > 0.01f) {
        lastY = y;
        int first = engine::SortingOrderForHeight(y);
        // A missing sprite still uses up its number, so the others keep their places.
        for (size_t i = 0; i < sprites.size(); ++i)
            if (auto* r = sprites[i].get()) r->sortingOrder = first + static_cast<int>(i);
    }
}

void FlashAll(SimpleFlash* flash, const Sprites& sprites) {
    if (!flash) return;
    for (auto& r : sprites)
        if (r) flash->Flash(0.125f, r.get());
}

void ShowHealth(engine::Image* fill, float share) {
    if (!fill) return;
    const float f = engine::Mathf::Clamp01(share);
    auto* parent = fill->transform().parent();
    auto* bar = parent ? parent->gameObject().GetComponent<HealthbarCanvas>() : nullptr;
    if (!bar) {
        fill->fillAmount = f;
        return;
    }
    // Only a change is news: SetFill starts the red bar's wait.
    if (bar->Fill() != f) bar->SetFill(f);
}

void MarkSide(engine::Transform& root, const engine::SpritePtr& mark) {
    if (!mark) return;
    if (engine::Transform* shadow = root.Find("Shadow"))
        if (auto* r = shadow->gameObject().GetComponent<engine::SpriteRenderer>()) r->sprite = mark;
}

Vector3 ArrowReleaseOffset(const Sprites& sprites, const engine::Transform& root) {
    // The size is unsigned, so subtracting 2 from a shorter list would wrap round to a huge index.
    if (sprites.size() >= 2) {
        if (auto* r = sprites[sprites.size() - 2].get()) return r->transform().position() - root.position();
    }
    return {};
}

void FadeBar(engine::CanvasGroup& group, float now, float lastHitTime, float showFor, float health,
             float dt) {
    // At dt 1/30 a tenth of the gap closes each frame: alpha goes 0, 0.1, 0.19.
    float want = (now - lastHitTime < showFor && health > 0) ? 1.0f : 0.0f;
    group.alpha += (want - group.alpha) * engine::Mathf::Clamp01(dt * 3);
}

void HitSquash(engine::Random& rnd, engine::Transform& t, Vector3 restScale, float minShare, float maxShare,
               float duration, engine::Tween& slot) {
    // The old squash is stopped first, or two tweens would write the same scale.
    slot.Kill();
    float s = rnd.Range(minShare, maxShare);
    float jitter = rnd.Range(-0.04f, 0.04f);
    Vector3 rest = restScale.sqrMagnitude() < 1e-10f ? t.localScale() : restScale;
    t.set_localScale(rest);
    // Each half gets half the time. The floor matters for short squashes: 0.02 with a jitter of
    // -0.04 would be negative and becomes 0.03.
    float h = std::max(duration + jitter, 0.03f) * 0.5f;
    // A share of 0.2 turns a scale of 1 by 1 into 0.8 by 1.2.
    Vector3 squashed{rest.x * (1 - s), rest.y * (1 + s), rest.z};
    engine::Sequence seq = engine::Tween::NewSequence();
    seq.Append(engine::Tween::Scale(t, squashed, h).SetEase(engine::Ease::OutQuad));
    seq.Append(engine::Tween::Scale(t, rest, h).SetEase(engine::Ease::InQuad));
    // The squash changes the body's size, which arrows test against: it runs on the fight's step.
    seq.SetFixedStep().SetTarget(t);
    slot = seq;
}

} // namespace combatant_looks
