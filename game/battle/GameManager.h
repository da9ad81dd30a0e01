#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/battle/LevelScreens.h"
#include "game/battle/TalentBonuses.h"
#include "game/battle/UnitBase.h"
#include "game/data/Enums.h"
#include "game/foundation/Singleton.h"

#include <functional>
#include <memory>
#include <vector>

class Island;
class God;
class UnitManager;
class CameraManager;

// The level's controller: runs the level's sequence (the opening, the travel to the next island,
// the rewards and card pick after a win, the result) as routines it owns, watches the island the
// player's army stands on and declares it won or lost, and holds the pause flag and status every
// combatant reads, the effect container, the fallen player combatants and the shared effect
// templates.
class GameManager : public Singleton<GameManager> {
  public:
    // The screens, card hand, info bars and step queue the scene built; none in a level without
    // screens (the fight lab, tests of the battle alone).
    std::shared_ptr<LevelScreens> screens;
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
    // What the player's talent cards give the player's soldiers and god; asked once when a
    // level starts (empty: no talents).
    std::function<TalentBonuses()> playerTalents;
    // What a talent critical strike multiplies its damage by (from the content).
    float talentCritMultiplier = 2;
    // Game time the level started at, the island fight under way started at (below 0 for none)
    // and the longest fight of the level in game seconds, for the run history.
    float levelStartTime = 0;
    float fightStartTime = -1;
    float longestFight = 0;

    Island* currentIsland() const { return _currentIsland.get(); }
    // Whether the current island's roster holds a combatant of this team; drops gone entries.
    bool AnyAliveOnCurrentIsland(UnitBase::Team team);
    // Finds the player's god on the current island.
    void AssignPlayerGod();
    // Shows or hides every island's own interface.
    void ShowIslandInfo(bool aValue);
    // Asks playerTalents for this level's talents and gives them to the player's combatants
    // already there; those spawned later take them as they spawn. Init calls it.
    void StartTalents();
    // Gives one combatant the level's talents, once: only the player's side, and only after
    // StartTalents.
    void ApplyTalentsTo(UnitBase& unit) const;
    // The talents in force this level (none before StartTalents).
    const TalentBonuses& LevelTalents() const { return levelTalents_; }

    // The scene's opening: frame rate, menu music, the island track back at its start, the
    // camera on the start island and the main menu.
    void Start() override;
    // Starts the level: the two intro card picks, then the choice of the first island.
    void Init();
    // The very first run: the level panel instead of the menu, the selected god landing on the
    // start island, and the level started; the first-run flag is cleared.
    void StartFirstRun();
    // The end-of-fight check while the army fights on an island, on the fight's own step.
    void FixedUpdate() override;
    // The current island is won: rewards and a card pick, or the victory on the last island.
    void WinIsland();
    // The army is wiped out: the game-over popup.
    void LoseIsland();
    // The island fight under way is over: its length counts towards longestFight.
    void NoteFightEnded();
    // The player chose `to`, reachable from `from` in direction `dir` (0 left, 1 right): the
    // other island slides away, a god card may be picked, then the army travels, lines up and
    // the fight starts.
    void Travel(Island& from, Island& to, int dir);

    // Brings up the hand of kept cards while the player chooses the next island; a card played
    // from it brings the rest up again.
    void ShowCardHand();
    // Whether the player is choosing the next island: between fights, not paused, go buttons up.
    bool IsChoosingIsland() const;

    // The camera manager in use, or none.
    CameraManager* camera() const;
    LevelScreens* Screens() const { return screens.get(); }

  private:
    TalentBonuses levelTalents_;
    bool talentsStarted_ = false;

    // The level's sequence. Each routine runs on this controller and dies with it; the waits
    // keep the clock of the call they replace: WaitFrames (RunAfterDelay's summed frame times)
    // or engine::WaitSeconds (DelayedCall's scaled game time).
    engine::Routine Opening();
    engine::Routine IntroCardPick(bool first);
    engine::Routine OfferNextIsland(bool tutorial);
    engine::Routine RevealAfterWin();
    engine::Routine RewardsAfterWin();
    engine::Routine CardPickAfterWin();
    engine::Routine LastIslandRewards();
    // Seconds between the last island's last reward and the victory.
    static constexpr float kVictoryAfterRewards = 1;
    engine::Routine TravelSequence(engine::Ref<Island> from, engine::Ref<Island> to, int dir);
    static engine::Routine WaitFrames(float seconds);
    // The army has reached `to`: formation, then the fight.
    void Arrive(engine::Ref<Island> to);

    // Queues a step on the step queue; the signal fires when the step's turn comes (at once on
    // an idle queue, or without a queue). The step reports back through ReleaseQueue.
    std::shared_ptr<engine::Signal> QueueTurn();
    void ReleaseQueue();
    // Opens a popup; the signal fires when it closes.
    std::shared_ptr<engine::Signal> OpenPopup(LevelScreens::Popup popup);
    // Opens a result popup a second of game time from now, even if this controller is gone by then.
    void OpenResultLater(LevelScreens::Popup popup);
    // Shows the two islands reachable from the current one, the second a moment later.
    void RevealConnectedIslands();
    void ShowConnectedInfoBars(bool show);
    // Buffing gods on the current island go back to wandering, their god card spent.
    void EndGodBuffs();
};
