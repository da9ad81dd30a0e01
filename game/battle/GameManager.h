#pragma once
#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/battle/Enums.h"
#include "game/battle/UnitBase.h"
#include "game/foundation/Singleton.h"

#include <vector>

class Island;
class God;
class UnitManager;

// The level's controller as far as the fight needs it: the pause flag and status every
// combatant reads, the island the player's army stands on, the effect container, the fallen
// player combatants and the shared effect templates.
class GameManager : public Singleton<GameManager> {
  public:
    engine::Ref<UnitManager> unitManager;
    engine::Ref<Island> StartIsland;
    engine::Ref<engine::Transform> UnitsParent;
    int islandSpawnCount = 6;
    int defeatedIslands = 0;
    bool hasWonGame = false;
    bool hasLostGame = false;
    engine::Ref<engine::Transform> Container;
    std::vector<engine::Ref<Island>> AllIslands;
    engine::Ref<Island> _currentIsland;
    bool isPause = false;
    Enums::GameStatus CurrentStatus = Enums::GameStatus::Idle;
    std::vector<engine::Ref<UnitBase>> KilledUnits;
    bool HeroSkillUnlocked = false;
    engine::Ref<God> playerGod;
    // 0: level-up effect, 1: healing effect.
    std::vector<const engine::Template*> vfxPS;

    Island* currentIsland() const { return _currentIsland.get(); }
    // Whether the current island's roster holds a combatant of this team; drops gone entries.
    bool AnyAliveOnCurrentIsland(UnitBase::Team team);
    // Finds the player's god on the current island.
    void AssignPlayerGod();
    // Shows or hides every island's own interface.
    void ShowIslandInfo(bool aValue);
};
