#pragma once
#include "engine/core/Engine.h"

#include <string_view>

// The calls the screens make into the battle, audio, haptics and tutorial code. Each is one
// small function so the screens stay readable and the wiring lives in one place.
namespace screen_links {

// Haptic presets the screens ask for.
enum class Haptic { Selection, LightImpact };

// Plays a sound effect by name.
void PlaySound(std::string_view name);
// Starts a music loop by name.
void PlayMusic(std::string_view name);
// Plays a haptic preset.
void PlayHaptic(Haptic preset);
// Sets the master audio volume (0..1).
void SetMasterVolume(float volume);
// Removes the scene singletons that would otherwise outlive a reload (the vignette effect and
// the tutorial).
void DestroyReloadSurvivors(engine::Engine& engine);
// Starts the selected level (the level controller's opening).
void StartLevel();
// Number of islands the level has to win.
int IslandSpawnCount();

} // namespace screen_links
