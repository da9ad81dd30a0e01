#include "game/feedback/VignetteFX.h"

namespace {
thread_local engine::Ref<VignetteFX> gCache;
}

VignetteFX* VignetteFX::Instance() {
    return feedback::FindOrCreateInstance(gCache, "VignetteFX");
}

void VignetteFX::PlayVignette(float duration) {
    if (auto* v = Instance()) v->pulses_.Add(duration);
}
