#include "game/feedback/SoundManager.h"

namespace {
engine::Ref<SoundManager> gCache;
}

SoundManager* SoundManager::Instance() {
    return feedback::FindOrCreateInstance(gCache, "SoundManager");
}

void SoundManager::PlaySound(std::string_view clipName, engine::Vector3 pos, float volume, float pitch) {
    if (auto* s = Instance()) s->requests_.Add({std::string(clipName), pos, volume, pitch, false});
}

void SoundManager::PlayMusic(std::string_view clipName) {
    if (auto* s = Instance()) s->requests_.Add({std::string(clipName), {}, 1, 0, true});
}

int SoundManager::CountOf(std::string_view clipName) const {
    int n = 0;
    for (auto& r : requests_.items())
        if (r.clipName == clipName) ++n;
    return n;
}
