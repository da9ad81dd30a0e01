/*
 * Runs overlapping alpha pulses on one image. Each pulse is an entry in anims whose routine writes
 * its own alpha, and after each step the image takes the highest alpha among the entries. An entry
 * leaves the list when its routine completes, or together with the rest through Disable.
 */
#include "game/feedback/VignetteFX.h"

#include "game/feedback/FeedbackSettings.h"
#include "game/foundation/RoutineHelper.h"

#include <algorithm>

namespace {
thread_local engine::Ref<VignetteFX> gCache;
}

VignetteFX* VignetteFX::Instance() {
    return feedback::FindOrCreateInstance(gCache, "VignetteFX");
}

void VignetteFX::PlayVignette(float duration) {
    auto* v = Instance();
    if (!v) return;
    // Recorded even when flashes are switched off; only the visible pulse depends on the setting.
    v->pulses_.Add(duration);
    if (FeedbackSettings::Current().flashOn) v->StartPulse(duration);
}

void VignetteFX::Disable() {
    // The routine handles live in the entries, so they are stopped before the list is cleared.
    for (auto& a : anims)
        RoutineHelper::StopRoutine(a->routine);
    anims.clear();
    SetVignetteAlpha(0);
    if (auto* image = vignette.get()) image->set_enabled(false);
}

void VignetteFX::SetVignetteAlpha(float a) {
    if (auto* image = vignette.get()) image->color.a = a;
}

void VignetteFX::StartPulse(float duration) {
    if (auto* image = vignette.get()) image->set_enabled(true);
    auto entry = std::make_shared<VignetteAlpha>();
    anims.push_back(entry);
    engine::Ref<VignetteFX> self(this);
    // The callbacks hold the entry weakly, so they do not keep it alive once anims lets go of it.
    std::weak_ptr<VignetteAlpha> weak = entry;
    entry->routine = RoutineHelper::Lerp(
        duration,
        [self, weak](float t) {
            auto* v = self.get();
            auto e = weak.lock();
            if (!v || !e) return;
            e->alpha = v->alphaCurve.Evaluate(t) * v->maxAlpha;
            v->ShowStrongest();
        },
        [self, weak] {
            auto* v = self.get();
            auto e = weak.lock();
            if (!v || !e) return;
            std::erase(v->anims, e);
        });
}

void VignetteFX::ShowStrongest() {
    float strongest = 0;
    for (const auto& a : anims)
        strongest = std::max(strongest, a->alpha);
    SetVignetteAlpha(strongest);
}
