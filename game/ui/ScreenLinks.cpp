#include "game/ui/ScreenLinks.h"

#include "engine/core/Log.h"

#include <string>

// Until the sound, haptics and level code are in the tree these calls only leave an
// information line, so a headless run still shows what the screens asked for.
namespace screen_links {

void PlaySound(std::string_view name) {
    engine::Log::Info("Sound: " + std::string(name));
}

void PlayMusic(std::string_view name) {
    engine::Log::Info("Music: " + std::string(name));
}

void PlayHaptic(Haptic preset) {
    engine::Log::Info(preset == Haptic::Selection ? "Haptic: selection" : "Haptic: light impact");
}

void SetMasterVolume(float volume) {
    engine::Log::Info("Master volume: " + std::to_string(volume));
}

void DestroyReloadSurvivors(engine::Engine&) {}

void StartLevel() {}

int IslandSpawnCount() {
    return 6;
}

} // namespace screen_links
