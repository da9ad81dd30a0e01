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

    // Bound to the claim button: clears the popup queue, closes and returns home.
    void ClickedClaim();
    void OnDisable() override;

  protected:
    // Shrinks the objects and starts popping them in.
    void StartPopIn(bool playVictorySound);

  private:
    static engine::Routine PopIn(std::vector<engine::Ref<engine::GameObject>> objects, bool playVictorySound);
};

// The level is won: grants the win, reports it and moves the level selection on.
class VictoryPopUp : public ResultPopupBase {
  public:
    // The level label (designer text; not written here).
    engine::Ref<engine::Text> LevelText;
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
};
