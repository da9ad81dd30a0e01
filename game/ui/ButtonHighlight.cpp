/*
 * Repeatedly throws an image across its button: after a random pause it is put at the left end and
 * a tween carries it to the right.
 */
#include "game/ui/ButtonHighlight.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

void ButtonHighlight::OnEnable() {
    StartRoutine(Sweep());
}

engine::Routine ButtonHighlight::Sweep() {
    while (true) {
        // Presentation only: the battle's random stream is left alone.
        co_await engine::WaitSeconds{engine().presentationRandom().Range(minDelay, maxDelay)};
        auto* shine = highlightImage.get();
        // The pause comes first in each round, so a missing image is looked for again after the
        // next delay.
        if (!shine) continue;
        const float y = shine->anchoredPosition().y;
        shine->set_anchoredPosition({-moveDistance, y});
        engine::Ref<engine::RectTransform> r(shine);
        // The tween holds a Ref, so an image destroyed in mid-sweep is skipped.
        engine::Tween::To([r] { return r ? r->anchoredPosition().x : 0.0f; },
                          [r](float x) {
                              if (auto* t = r.get()) t->set_anchoredPosition({x, t->anchoredPosition().y});
                          },
                          moveDistance, moveDuration)
            .SetEase(engine::Ease::Linear)
            .SetTarget(*shine);
    }
}
