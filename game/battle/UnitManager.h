#pragma once
#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "game/battle/UnitBase.h"
#include "game/data/Enums.h"
#include "game/foundation/Singleton.h"

#include <functional>
#include <vector>

class Island;
class God;
class Unit;

// Upgrade looks of soldiers for one god.
struct UnitSpriteUpgrades {
    Enums::GodType myGod = Enums::GodType::Default;
    std::vector<engine::SpritePtr> myHelmets;
    std::vector<engine::SpritePtr> myTankWeapons;
    std::vector<engine::SpritePtr> myArcherWeapons;
    std::vector<engine::SpritePtr> myHealerWeapons;
    engine::SpritePtr myTankArmour;
    engine::SpritePtr myArcherArmour;
    engine::SpritePtr myHealerArmour;
};

// Creates every combatant and keeps the list of living ones; moves a side between islands.
class UnitManager : public Singleton<UnitManager> {
  public:
    std::vector<engine::SpritePtr> PlayerBody;
    // The marks under the feet of each side, told apart by shape (none: the plain shadow).
    engine::SpritePtr PlayerMark;
    engine::SpritePtr EnemyMark;
    std::vector<engine::SpritePtr> EnemyBody;
    std::vector<UnitSpriteUpgrades> myUnitSpriteUpgrades;
    const engine::Template* TankBlueprint = nullptr;
    const engine::Template* ArcherBlueprint = nullptr;
    const engine::Template* HealerBlueprint = nullptr;
    std::vector<engine::Ref<UnitBase>> ActiveUnits;
    // Developer mode: releasing D kills a random combatant.
    bool developerKeys = false;

    void SpawnUnits(int count, const engine::Template* blueprint, engine::Transform* parent,
                    Island* startIsland, UnitBase::Team theTeam, engine::Color aUnitColor = {},
                    int unitLevel = 1, Enums::GodType visualGodForUpgrades = Enums::GodType::Default,
                    bool playSpawnSfx = true);
    void SpawnGod(const engine::Template* aGod, engine::Transform* parent, Island* startIsland,
                  UnitBase::Team theTeam, engine::Color aUnitColor = {}, bool playLanding = false);
    std::vector<UnitBase*> GetTeamUnits(UnitBase::Team aTeam) const;
    void SendAllToIsland(Island* targetIsland, UnitBase::Team aTeam, std::function<void()> onComplete);
    engine::Routine WaitForArrival(engine::Ref<Island> targetIsland, UnitBase::Team aTeam,
                                   std::function<void()> onComplete);
    void SendAllToFormation(Island* targetIsland, UnitBase::Team aTeam, std::function<void()> onComplete);
    engine::Routine WaitForFormation(engine::Ref<Island> targetIsland, UnitBase::Team aTeam,
                                     std::function<void()> onComplete);
    bool AllUnitsFormation(Island* island, UnitBase::Team aTeam) const;
    bool AllUnitsArrived(Island* island, UnitBase::Team aTeam) const;
    void StartAllWandering(Island* island);
    God* GetPlayerGod();
    God* GetEnemyGod(Island* aIsland);
    void UpgradeAllUnitTypes(Enums::UnitClassType aType, Enums::GodType sourceGodTypee);
    int GetAmountOfUnits(Enums::UnitClassType aType) const;
    bool PlayerHasUnit(Enums::UnitClassType type) const;

    // Developer shortcut: releasing D kills a random combatant.
    void Update() override;

    // The upgrade look record of a god, or null.
    const UnitSpriteUpgrades* FindUpgrades(Enums::GodType god) const;
    void AddActive(UnitBase* unit);
    void RemoveActive(const UnitBase* unit);
};
