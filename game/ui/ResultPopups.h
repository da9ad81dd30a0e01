#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/ui/UI_Popup.h"

#include <vector>

// Shared by the two result popups: freezes the battle while open, pops its objects in one
// after another and takes the player home on claim.
class ResultPopupBase : public UI_Popup {
  public:
    // Objects that pop in one after another when the popup opens.
    std::vector<engine::Ref<engine::GameObject>> objectsToAnim;
    // The level's name ("1. Sunlit Shore") and what it earned; each may be missing.
    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::Text> islandsText, coinsText, crownsText, cardsText;

    // Bound to the claim button: clears the popup queue, closes and returns home.
    void ClickedClaim();
    void OnDisable() override;

  protected:
    // Shrinks the objects and starts popping them in.
    void StartPopIn(bool playVictorySound);
    // Names the level, sums up what it earned (`extraCrowns` on top of the islands' crowns)
    // and puts the battle's HUD away.
    void ShowSummary(int extraCrowns);

  private:
    static engine::Routine PopIn(std::vector<engine::Ref<engine::GameObject>> objects, bool playVictorySound);
};

// The level is won: grants the win, reports it and moves the level selection on.
class VictoryPopUp : public ResultPopupBase {
  public:
    // Crowns the win queues for the progression track (designer-set).
    int crownsPerWin = 10;
    static inline bool didWin = false;

    void OnEnable() override;
};

// The level is lost: reports it and resets the enemy boost; the selected level stays.
class GameOverPopup : public ResultPopupBase {
  public:
    static inline bool didWin = false;

    void OnEnable() override;
    // Bound to the retry button: home as a claim does, then the same level again at once.
    void ClickedRetry();
};
