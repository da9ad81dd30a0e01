#pragma once
#include "engine/core/Engine.h"
#include "game/data/Enums.h"

#include <optional>
#include <string_view>

class Island;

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
// Number of islands the level has to win (6 without a level controller).
int IslandSpawnCount();
// Islands won so far in this level (0 without a level controller).
int IslandsWon();

// Who is still standing on an island.
struct IslandCensus {
    int player = 0;
    int enemy = 0;
    std::optional<Enums::GodType> playerGod;
    std::optional<Enums::GodType> enemyGod;
};
// The island the player's army stands on, if there is a level controller and such an island.
Island* CurrentIsland();
// Living combatants of each side on the island (existing and not dead), and the first god of
// each side among them.
IslandCensus Census(Island& island);
// The type of the player's god held by the unit manager, if there is one.
std::optional<Enums::GodType> PlayerGodType();

} // namespace screen_links

namespace screen_links {

// Tutorial steps by their step names ("OpenArmory"): the screens that own a step show it, and
// hide it when the player has done it. Hiding says whether the step was showing: only then is
// its flag cleared. An unknown name is one warning.
void ShowTutorialStep(std::string_view step);
bool HideTutorialStep(std::string_view step);

} // namespace screen_links
