/*
 * Keeps the list of living combatants, creates soldiers and gods, and commands or counts a side as
 * a group. Spawning sets a combatant up first and enters it in the island's roster and ActiveUnits
 * afterwards; UnitBase's Die and Respawn take it out and put it back. The list holds Refs that
 * turn empty when their object is destroyed, so readers skip or erase those. Group waits are
 * routines that poll the combatants' states.
 */
#include "game/battle/UnitManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/battle/CombatantLooks.h"
#include "game/battle/GameManager.h"
#include "game/battle/God.h"
#include "game/battle/Island.h"
#include "game/battle/Unit.h"
#include "game/data/GameData.h"

#include <algorithm>

using engine::Vector2;
using engine::Vector3;

void UnitManager::Update() {
    if (!developerKeys) return;
    auto* input = engine().FindSystem<engine::Input>();
    if (!input || !input->GetKeyUp("D")) return;
    // With nobody left there is nothing to kill (a pick from an empty list would throw).
    std::erase_if(ActiveUnits, [](const engine::Ref<UnitBase>& r) { return !r; });
    if (ActiveUnits.empty()) return;
    auto& rnd = engine().random();
    UnitBase* victim =
        ActiveUnits[static_cast<size_t>(rnd.Range(0, static_cast<int>(ActiveUnits.size())))].get();
    float dx = static_cast<float>(rnd.Range(0, 200) / 100 - 1);
    float dy = static_cast<float>(rnd.Range(0, 200) / 100 - 1);
    // Die removes the victim from ActiveUnits, so it was copied out as a plain pointer and the
    // list is not touched after this.
    victim->Die({dx, dy});
}

void UnitManager::AddActive(UnitBase* unit) {
    if (!unit) return;
    // Spawning and Respawn both add, and a combatant listed twice would get each group order
    // twice.
    for (auto& r : ActiveUnits)
        if (r.get() == unit) return;
    ActiveUnits.emplace_back(unit);
}

void UnitManager::RemoveActive(const UnitBase* unit) {
    // Entries whose object is already gone do not match a live `unit`; they stay until one of the
    // clean-ups erases them.
    std::erase_if(ActiveUnits, [unit](const engine::Ref<UnitBase>& r) { return r.get() == unit; });
}

// The first record for the god wins; null means there is none, so callers must check.
const UnitSpriteUpgrades* UnitManager::FindUpgrades(Enums::GodType god) const {
    for (auto& rec : myUnitSpriteUpgrades)
        if (rec.myGod == god) return &rec;
    return nullptr;
}

void UnitManager::SpawnUnits(int count, const engine::Template* blueprint, engine::Transform*,
                             Island* startIsland, UnitBase::Team theTeam, engine::Color, int unitLevel,
                             Enums::GodType visualGodForUpgrades, bool playSpawnSfx) {
    if (!blueprint || !startIsland) return;
    for (int i = 0; i < count; ++i) {
        // A new spot is drawn for each soldier. The parent and colour arguments are ignored:
        // soldiers always go under the island's own transform.
        Vector2 p = startIsland->GetRandomPointOnIsland(1);
        auto& go = engine().Instantiate(*blueprint, Vector3{p.x, p.y, 0}, {}, &startIsland->transform());
        Unit* unit = go.GetComponent<Unit>();
        if (!unit) {
            engine::Log::Error("Soldier template '" + blueprint->name + "' has no soldier component");
            continue;
        }
        unit->PrepareSpawn(startIsland);
        // The side is set before Init and the god is chosen by it, so both must come first.
        unit->team = theTeam;
        // Enemies get the god standing on their island; any other side gets the player's. Either
        // may be null, for instance when soldiers are spawned before their god.
        God* god = theTeam == UnitBase::Team::Enemy ? GetEnemyGod(startIsland) : GetPlayerGod();
        unit->Init(god, playSpawnSfx);
        unit->SetBody(theTeam == UnitBase::Team::Player ? PlayerBody : EnemyBody);
        combatant_looks::MarkSide(unit->transform(),
                                  theTeam == UnitBase::Team::Player ? PlayerMark : EnemyMark);
        Enums::GodType look = visualGodForUpgrades != Enums::GodType::Default
                                  ? visualGodForUpgrades
                                  : GameData::CurrentSelectedGod();
        // A soldier starts at level 1, so level 3 means two upgrades, and level 1 or less means
        // none.
        for (int l = 1; l < unitLevel; ++l)
            unit->Upgrade(look);
        // Talents multiply the numbers they find, so they come after the level upgrades.
        if (GameManager::HasInstance()) GameManager::Instance()->ApplyTalentsTo(*unit);
        // Listed last, so whoever finds the soldier through the roster or ActiveUnits finds it
        // with side, god and level in place.
        startIsland->AddToRoster(unit);
        AddActive(unit);
    }
}

void UnitManager::SpawnGod(const engine::Template* aGod, engine::Transform*, Island* startIsland,
                           UnitBase::Team theTeam, engine::Color, bool playLanding) {
    if (!aGod || !startIsland) return;
    Vector2 c = startIsland->GetCenter();
    auto& go = engine().Instantiate(*aGod, Vector3{c.x, c.y, 0}, {}, &startIsland->transform());
    UnitBase* unit = go.GetComponent<UnitBase>();
    if (!unit) return;
    unit->team = theTeam;
    combatant_looks::MarkSide(unit->transform(), theTeam == UnitBase::Team::Player ? PlayerMark : EnemyMark);
    if (GameManager::HasInstance()) GameManager::Instance()->ApplyTalentsTo(*unit);
    startIsland->AddToRoster(unit);
    AddActive(unit);
    // A combatant that is not a god stays listed on the island but is not started here.
    if (God* god = unit->AsGod()) {
        // The god stands on this island from the start, also while it plays its entrance.
        god->_island = startIsland;
        if (playLanding)
            god->PlayIngameLand();
        else
            god->StartWandering(startIsland);
    }
}

std::vector<UnitBase*> UnitManager::GetTeamUnits(UnitBase::Team aTeam) const {
    // A fresh list of plain pointers, so callers may give orders that change ActiveUnits while
    // they loop. It should not be kept across steps, since the objects can be destroyed; the waits
    // below ask for a new one on each poll.
    std::vector<UnitBase*> out;
    for (auto& r : ActiveUnits)
        if (UnitBase* u = r.get(); u && u->team == aTeam) out.push_back(u);
    return out;
}

void UnitManager::SendAllToIsland(Island* targetIsland, UnitBase::Team aTeam,
                                  std::function<void()> onComplete) {
    // Orders go out before the wait starts, because a side with nobody in MovingToIsland counts as
    // arrived and the callback would run at once.
    for (UnitBase* u : GetTeamUnits(aTeam))
        u->GoToIsland(targetIsland);
    StartRoutine(WaitForArrival(engine::Ref<Island>(targetIsland), aTeam, std::move(onComplete)));
}

engine::Routine UnitManager::WaitForArrival(engine::Ref<Island> targetIsland, UnitBase::Team aTeam,
                                            std::function<void()> onComplete) {
    // Checked before the first pause, so a side that is already there, or has nobody left,
    // completes without delay; otherwise the callback can come up to about 0.1 seconds late. The
    // parameters are taken by value because the routine outlives the call that started it.
    while (!AllUnitsArrived(targetIsland.get(), aTeam))
        co_await engine::WaitSeconds{0.1f};
    if (onComplete) onComplete();
}

void UnitManager::SendAllToFormation(Island* targetIsland, UnitBase::Team aTeam,
                                     std::function<void()> onComplete) {
    // Gives no orders, unlike SendAllToIsland: it only waits for combatants already in the Forming
    // state.
    StartRoutine(WaitForFormation(engine::Ref<Island>(targetIsland), aTeam, std::move(onComplete)));
}

engine::Routine UnitManager::WaitForFormation(engine::Ref<Island> targetIsland, UnitBase::Team aTeam,
                                              std::function<void()> onComplete) {
    while (!AllUnitsFormation(targetIsland.get(), aTeam))
        co_await engine::WaitSeconds{0.1f};
    if (onComplete) onComplete();
}

bool UnitManager::AllUnitsArrived(Island*, UnitBase::Team aTeam) const {
    // Gods are left out, so a god still travelling does not hold up the callback. The island is
    // not looked at; only the state counts.
    for (UnitBase* u : GetTeamUnits(aTeam))
        if (!u->AsGod() && u->_state == Enums::UnitState::MovingToIsland) return false;
    return true;
}

bool UnitManager::AllUnitsFormation(Island*, UnitBase::Team aTeam) const {
    // Here gods count too, unlike in AllUnitsArrived.
    for (UnitBase* u : GetTeamUnits(aTeam))
        if (u->_state == Enums::UnitState::Forming) return false;
    return true;
}

void UnitManager::StartAllWandering(Island* island) {
    // Runs over a copy, as StartWandering is virtual and may change the list. The copied Refs are
    // checked one by one, so a combatant destroyed on the way is skipped.
    for (auto r : std::vector<engine::Ref<UnitBase>>(ActiveUnits))
        if (UnitBase* u = r.get()) u->StartWandering(island);
}

God* UnitManager::GetPlayerGod() {
    // Empty entries go first, which is why the loop below uses `u` without a null check. As this
    // edits ActiveUnits, it must not be called from a loop over that list.
    std::erase_if(ActiveUnits, [](const engine::Ref<UnitBase>& r) { return !r; });
    for (auto& r : ActiveUnits)
        if (UnitBase* u = r.get(); u->team == UnitBase::Team::Player)
            if (God* g = u->AsGod()) return g;
    return nullptr;
}

God* UnitManager::GetEnemyGod(Island* aIsland) {
    if (!aIsland) return nullptr;
    // Cleans the island's roster rather than ActiveUnits, so the same care applies to loops over
    // UnitsOnIsland.
    std::erase_if(aIsland->UnitsOnIsland, [](const engine::Ref<UnitBase>& r) { return !r; });
    return aIsland->GetEnemyGod();
}

void UnitManager::UpgradeAllUnitTypes(Enums::UnitClassType aType, Enums::GodType sourceGodTypee) {
    auto* gm = GameManager::Instance();
    Island* island = gm ? gm->currentIsland() : nullptr;
    if (!island) return;
    // Reaches only the player's soldiers on the current island, and runs over a copy so that an
    // upgrade may change the roster.
    for (auto r : std::vector<engine::Ref<UnitBase>>(island->UnitsOnIsland)) {
        UnitBase* u = r.get();
        Unit* s = u ? u->AsUnit() : nullptr;
        if (s && s->team == UnitBase::Team::Player && s->unitClass == aType) s->Upgrade(sourceGodTypee);
    }
}

int UnitManager::GetAmountOfUnits(Enums::UnitClassType aType) const {
    auto* gm = GameManager::Instance();
    Island* island = gm ? gm->currentIsland() : nullptr;
    if (!island) return 0;
    int n = 0;
    for (auto& r : island->UnitsOnIsland) {
        UnitBase* u = r.get();
        // The AsUnit check keeps gods out of the count, whatever their class says.
        if (u && u->AsUnit() && u->team == UnitBase::Team::Player && u->unitClass == aType) ++n;
    }
    return n;
}

bool UnitManager::PlayerHasUnit(Enums::UnitClassType type) const {
    auto* gm = GameManager::Instance();
    Island* island = gm ? gm->currentIsland() : nullptr;
    if (!island) return false;
    for (auto& r : island->UnitsOnIsland) {
        UnitBase* u = r.get();
        // Gods are not filtered out here, so this can be true for a class while GetAmountOfUnits
        // returns 0.
        if (u && u->team == UnitBase::Team::Player && u->unitClass == type) return true;
    }
    return false;
}
