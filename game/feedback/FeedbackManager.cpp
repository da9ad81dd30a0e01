#include "game/feedback/FeedbackManager.h"

#include "game/feedback/Haptics.h"

namespace {
thread_local engine::Ref<FeedbackManager> gCache;
}

FeedbackManager* FeedbackManager::Instance() {
    return feedback::FindOrCreateInstance(gCache, "FeedbackManager");
}

void FeedbackManager::CameraShake2D(float duration, float amplitude, float frequency, bool useUnscaledTime) {
    Haptics::Play(HapticPreset::LightImpact);
    if (auto* m = Instance()) m->shakes_.Add({duration, amplitude, frequency, useUnscaledTime});
}

void FeedbackManager::CameraShake2D(bool useUnscaledTime) {
    if (auto* m = Instance()) m->shakes_.Add({0.35f, 0.3f, 5.0f, useUnscaledTime});
}
