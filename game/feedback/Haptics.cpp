/*
 * Routes preset requests from a static call to one shared component, which records each request
 * and then hands it to a replaceable service.
 */
#include "game/feedback/Haptics.h"

#include "engine/core/Log.h"

#include <string>

namespace {
// Each thread has its own cached reference.
thread_local engine::Ref<Haptics> gCache;
}

const char* HapticPresetName(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::LightImpact:
        return "light impact";
    case HapticPreset::MediumImpact:
        return "medium impact";
    case HapticPreset::HeavyImpact:
        return "heavy impact";
    case HapticPreset::Selection:
        return "selection";
    }
    return "unknown";
}

void LoggingHapticsService::Play(HapticPreset preset) {
    engine::Log::Debug(std::string("Haptic: ") + HapticPresetName(preset));
}

Haptics* Haptics::Instance() {
    return feedback::FindOrCreateInstance(gCache, "Haptics");
}

void Haptics::Play(HapticPreset preset) {
    auto* h = Instance();
    if (!h) return;
    // Recorded before the service is checked, so a request counts even when the service has been
    // set to null.
    h->requests_.Add(preset);
    if (h->service_) h->service_->Play(preset);
}

int Haptics::CountOf(HapticPreset preset) const {
    int n = 0;
    for (auto p : requests_.items())
        if (p == preset) ++n;
    return n;
}
