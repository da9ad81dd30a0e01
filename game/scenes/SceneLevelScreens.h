#pragma once
#include "game/battle/LevelScreens.h"

// The level screens as the game scene builds them: the canvas controller's popups and panels,
// the HUD, the tutorial, the card hand, the info bars and the reward sequence. It holds no
// state of its own: each call finds what the current scene has, and does nothing where a
// screen is missing, so it stays safe to call from a delayed call that outlives a scene.
class SceneLevelScreens : public LevelScreens {
  public:
    bool HasScreens() const override;
    bool MainMenuShown() const override;
    void OpenMainMenu() override;
    void OpenLevelPanel() override;
    void OpenPopup(Popup popup, Callback onClose = {}) override;
    void PrepareCardPick(CardPick pick) override;
    void ShowCardInfoText(bool show) override;

    void ShowWaveBar() override;
    void HideWaveBar() override;
    void AdvanceIslandPath() override;
    void ShowCombatStatusBar() override;
    void HideCombatStatusBar() override;
    void ShowTutorialStep(const std::string& step) override;
    bool HideTutorialStep(const std::string& step) override;

    void ShowCardHand(Callback onCardPlayed) override;
    void PutCardHandAway() override;

    void ChangeWinChance(Island& island) override;
    std::size_t PlayIslandRewards(Island& island, Callback onComplete) override;

    void Enqueue(Callback step) override;
    void ReleaseQueue() override;
};
