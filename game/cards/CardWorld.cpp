/*
 * Gives the card code free functions over the battle, player data, sound and popups. They hold no
 * state of their own: managers, engine and panels are looked up at call time, and where one is
 * found absent the result is empty or the step is left out. RunOnController and OpenUnitSpawnPopup
 * differ in that they still run the caller's callback, so a waiting sequence can go on.
 * PlayerArmy::FromUnitManager offers unit queries in the same late-bound way.
 */
#include "game/cards/CardWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/battle/GameManager.h"
#include "game/battle/Island.h"
#include "game/battle/UnitManager.h"
#include "game/cards/CardCatalogue.h"
#include "game/cards/CardHandOverlay.h"
#include "game/cards/GodInfoBar.h"
#include "game/cards/PlayerArmy.h"
#include "game/cards/RewardSequenceManager.h"
#include "game/cards/UnitSpawnPopup.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/feedback/SoundManager.h"
#include "game/foundation/EngineHelper.h"
#include "game/ui/CanvasController.h"
#include "game/ui/IngameUI.h"

#include <algorithm>

namespace CardWorld {

void PlaySound(std::string_view name) {
    SoundManager::PlaySound(name);
}

engine::Vector3 CurrentIslandCenter() {
    auto* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    Island* island = gm ? gm->currentIsland() : nullptr;
    // Without an island the result is the origin, which a caller cannot tell from an island
    // centred there.
    if (!island) return {};
    auto c = island->GetCenter();
    return {c.x, c.y, 0};
}

const CardLibrary* Library() {
    auto* e = engine::Engine::Current();
    auto library = e ? CardCatalogue::Find(e->resources()) : nullptr;
    // Reached both without a running engine and without a loaded catalogue; callers must handle
    // the null.
    if (!library) engine::Log::Error("No in-battle card catalogue is loaded");
    return library.get();
}

Enums::GodType SelectedGod() {
    return GameData::CurrentSelectedGod();
}
Enums::GodType KilledGod() {
    return GameData::CurrentKilledGod();
}
void SetKilledGod(Enums::GodType god) {
    GameData::set_CurrentKilledGod(god);
}

void RunOnController(float delay, std::function<void()> action) {
    auto* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    // Without a game manager there is nothing to run the delay on, so the action runs at once,
    // before this function returns.
    if (!gm) {
        if (action) action();
        return;
    }
    EngineHelper::RunAfterDelay(*gm, delay, std::move(action));
}

namespace {
// The level's tally, kept by the in-game panel (none outside a level).
LevelEarnings* Earnings() {
    auto* hud = CanvasController::GetPanel<IngameUI>();
    return hud ? &hud->earnings : nullptr;
}
} // namespace

void AddCoins(int amount) {
    PlayerData::Currency::ModifyCurrencyAmount(CurrencyType::Coins, amount);
    // The player's currency changes in either case; the tally only while the in-game panel exists.
    if (auto* earned = Earnings()) earned->coins += amount;
}

void QueueCrowns(int amount) {
    GameData::QueueCrowns(amount);
    if (auto* earned = Earnings()) earned->crowns += amount;
}

void CountCardPicked(const std::string& name) {
    if (auto* earned = Earnings()) {
        ++earned->cardsPicked;
        earned->cards.push_back(name);
    }
}

void SpawnRewardUnits(Enums::UnitClassType unitClass, int count) {
    auto* gm = GameManager::Instance();
    auto* um = UnitManager::Instance();
    if (!gm || !um || count < 1) return;
    // A class other than Tank and Archer, All included, ends up with the healer blueprint.
    const engine::Template* blueprint = unitClass == Enums::UnitClassType::Tank     ? um->TankBlueprint
                                        : unitClass == Enums::UnitClassType::Archer ? um->ArcherBlueprint
                                                                                    : um->HealerBlueprint;
    if (!blueprint) return;
    um->SpawnUnits(count, blueprint, gm->UnitsParent.get(), gm->currentIsland(), UnitBase::Team::Player,
                   engine::Color::white(), 1, Enums::GodType::Default, true);
}

engine::Transform* CurrentRewardParent() {
    auto* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    Island* island = gm ? gm->currentIsland() : nullptr;
    return island ? island->rewardParent.get() : nullptr;
}

void OpenUnitSpawnPopup(CardSelectionPlace setup, std::function<void()> onClose, bool keepForLater) {
    auto* popup = CanvasController::GetPopup<UnitSpawnPopup>();
    if (!popup) {
        // Without the popup nobody would ever release the step queue.
        engine::Log::Error("No Popup with name: UnitSpawnPopup");
        // The caller's onClose still runs, followed by OnRewardFinished, so code waiting on either
        // goes on as if the popup had been closed.
        if (onClose) onClose();
        if (auto* sequence = RewardSequenceManager::Instance()) sequence->OnRewardFinished();
        return;
    }
    // Without a hand to keep it in, the card takes effect at once.
    popup->Init(setup, keepForLater && CardHandOverlay::Find());
    // Init comes before Open, so the popup already knows its offer and whether to keep the card
    // when it opens.
    CanvasController::Open(CanvasController::Popups::UnitSpawnPopup, std::move(onClose));
}

void RefreshConnectedWinChances() {
    auto* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    Island* island = gm ? gm->currentIsland() : nullptr;
    if (!island) return;
    // At most the first two connected islands are refreshed; with three connections the third is
    // left alone.
    const size_t n = std::min<size_t>(2, island->ConnectedIslands.size());
    for (size_t i = 0; i < n; ++i)
        if (Island* next = island->ConnectedIslands[i].get())
            if (auto* bar = GodInfoBar::Of(*next)) bar->ChangeWinChance(0);
}

} // namespace CardWorld

PlayerArmy PlayerArmy::FromUnitManager() {
    PlayerArmy army;
    // The callbacks capture nothing and ask the unit manager on each call, so an army object kept
    // for a while answers with the current units; without a manager it has no units and counts 0.
    army.HasUnit = [](Enums::UnitClassType c) {
        auto* um = UnitManager::Instance();
        return um && um->PlayerHasUnit(c);
    };
    army.CountUnits = [](Enums::UnitClassType c) {
        auto* um = UnitManager::Instance();
        return um ? um->GetAmountOfUnits(c) : 0;
    };
    return army;
}
