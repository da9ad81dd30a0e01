#pragma once
#include "engine/math/Vector.h"
#include "game/cards/CardTypes.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Transform;
}

class CardLibrary;
struct GodCardData;
class UnitSpawnPopup;
enum class CardSelectionPlace : int;

// The calls the card screens make into the rest of the game, kept in one place.
namespace CardWorld {

// Plays a sound effect by name.
void PlaySound(std::string_view name);
// The centre of the island the player's army stands on (zero without one).
engine::Vector3 CurrentIslandCenter();
// The in-battle card catalogue of the running game, or none (logged).
const CardLibrary* Library();
// The player's selected god and the god killed last (the selected one when none was recorded).
Enums::GodType SelectedGod();
Enums::GodType KilledGod();
void SetKilledGod(Enums::GodType god);

// Runs `action` after `delay` seconds of scaled time on the level controller (it dies with the
// level, not with the caller); at once without a controller.
void RunOnController(float delay, std::function<void()> action);
// Island rewards (counted among what the level earned).
void AddCoins(int amount);
void QueueCrowns(int amount);
// A card was picked from an offer (counted among what the level earned, with its name).
void CountCardPicked(const std::string& name);
void SpawnRewardUnits(Enums::UnitClassType unitClass, int count);
// The current island's parent for presented rewards, or none.
engine::Transform* CurrentRewardParent();
// Prepares the card popup for an offer and opens it; `onClose` runs when it has closed. With
// `keepForLater` the picked card goes to the hand.
void OpenUnitSpawnPopup(CardSelectionPlace setup, std::function<void()> onClose, bool keepForLater = false);
// Asks the info bars of the current island's two connected islands to recompute their chance.
void RefreshConnectedWinChances();

} // namespace CardWorld
