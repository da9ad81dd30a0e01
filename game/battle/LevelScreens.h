#pragma once
#include <cstddef>
#include <functional>
#include <string>

class Island;

// What the level flow asks of the layers above the battle: popups, the HUD's bars and island
// path, the tutorial, the hand of kept cards, the islands' info bars and the step queue that
// keeps card offers and reward popups from overlapping. The game scene hands one to the flow
// controller; a level without one (the fight lab, tests of the battle alone) runs without
// screens, as if none of them were built.
class LevelScreens {
  public:
    enum class Popup { UnitSpawnPopup, GodCardsPopup, Victory, GameOver };
    // The card offers the flow makes: the two at the start of a level, the one after a win.
    enum class CardPick { IntroUnits, Normal };
    using Callback = std::function<void()>;

    virtual ~LevelScreens() = default;

    // Whether the screen canvas is there to open popups on.
    virtual bool HasScreens() const = 0;
    // Whether the main menu panel is showing.
    virtual bool MainMenuShown() const = 0;
    // The bottom bar and the main menu panel.
    virtual void OpenMainMenu() = 0;
    // The in-game panel without the bottom bar, for a level started without the menu.
    virtual void OpenLevelPanel() = 0;
    // Opens a popup; `onClose` runs when it closes (never when another one takes its place).
    virtual void OpenPopup(Popup popup, Callback onClose = {}) = 0;
    // Sets up the card popup's offer before it opens.
    virtual void PrepareCardPick(CardPick pick) = 0;
    // Shows or hides the card popup's info text.
    virtual void ShowCardInfoText(bool show) = 0;

    virtual void ShowWaveBar() = 0;
    virtual void HideWaveBar() = 0;
    // Moves the HUD's island path on by one island.
    virtual void AdvanceIslandPath() = 0;
    virtual void ShowCombatStatusBar() = 0;
    virtual void HideCombatStatusBar() = 0;
    virtual void ShowTutorialStep(const std::string& step) = 0;
    // True when the step was showing: the player has done it.
    virtual bool HideTutorialStep(const std::string& step) = 0;

    // Brings up the hand of kept cards, if it holds any; `onCardPlayed` runs when a card is
    // played from it.
    virtual void ShowCardHand(Callback onCardPlayed) = 0;
    // Puts the hand away for the journey; it does not come back up by itself.
    virtual void PutCardHandAway() = 0;

    // Asks the island's info bar to recompute its win chance.
    virtual void ChangeWinChance(Island& island) = 0;
    // Presents and grants the rewards shown on the island's info bar, one after another, then
    // runs `onComplete`. Returns how many rewards there are; none means nothing is played.
    virtual std::size_t PlayIslandRewards(Island& island, Callback onComplete) = 0;

    // Queues a step; on an idle queue it runs at once, inside this call. A step reports back
    // through ReleaseQueue, and the next one starts.
    virtual void Enqueue(Callback step) = 0;
    virtual void ReleaseQueue() = 0;
};
