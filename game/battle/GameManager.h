#pragma once
#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/battle/UnitBase.h"
#include "game/data/Enums.h"
#include "game/foundation/Singleton.h"

#include <vector>

class Island;
class God;
class UnitManager;
class CameraManager;

// The level's controller: runs the level's opening, watches the island the player's army
// stands on and declares it won or lost, and holds the pause flag and status every combatant
// reads, the effect container, the fallen player combatants and the shared effect templates.
class GameManager : public Singleton<GameManager> {
  public:
    engine::Ref<UnitManager> unitManager;
    // The battle camera; the scene's camera manager when not set.
    engine::Ref<CameraManager> cameraManager;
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

    // The scene's opening: frame rate, menu music, the island track back at its start, the
    // camera on the start island and the main menu.
    void Start() override;
    // Starts the level: the two intro card picks, then the choice of the first island.
    void Init();
    // The end-of-fight check while the army fights on an island.
    void Update() override;
    // The current island is won: rewards and a card pick, or the victory on the last island.
    void WinIsland();
    // The army is wiped out: the game-over popup.
    void LoseIsland();

    // Brings up the hand of kept cards while the player chooses the next island; a card played
    // from it brings the rest up again.
    void ShowCardHand();
    // Whether the player is choosing the next island: between fights, not paused, go buttons up.
    bool IsChoosingIsland() const;

    // The camera manager in use, or none.
    CameraManager* camera() const;

  private:
    void IntroCardPick(bool first);
    void EndOfOpening();
    // Shows the two islands reachable from the current one, the second a moment later.
    void RevealConnectedIslands();
    void ShowConnectedInfoBars(bool show);
    // Buffing gods on the current island go back to wandering, their god card spent.
    void EndGodBuffs();
};
