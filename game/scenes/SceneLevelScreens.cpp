/*
 * Carries out the level's screen requests on whatever the current scene has. Small lookup
 * functions return null when the canvas controller or the reward sequence has no instance, and the
 * methods test that result before acting. Popups, panels and overlays go through CanvasController,
 * while the card hand, info bars and reward sequence are reached directly. Callbacks are moved on
 * to the screen that takes them, so whether one runs depends on that screen being there.
 */
#include "game/scenes/SceneLevelScreens.h"

#include "game/cards/CardHandOverlay.h"
#include "game/cards/CardOffer.h"
#include "game/cards/GodInfoBar.h"
#include "game/cards/RewardSequenceManager.h"
#include "game/cards/UnitSpawnPopup.h"
#include "game/ui/CanvasController.h"
#include "game/ui/CombatStatusBar.h"
#include "game/ui/IngameUI.h"
#include "game/ui/MainUI.h"
#include "game/ui/ScreenLinks.h"

namespace {

IngameUI* Hud() {
    // HasInstance() is asked first so that a scene without a canvas gives null here and GetPanel
    // is not called.
    return CanvasController::HasInstance() ? CanvasController::GetPanel<IngameUI>() : nullptr;
}

UnitSpawnPopup* CardPopup() {
    return CanvasController::HasInstance() ? CanvasController::GetPopup<UnitSpawnPopup>() : nullptr;
}

RewardSequenceManager* Sequence() {
    return RewardSequenceManager::HasInstance() ? RewardSequenceManager::Instance() : nullptr;
}

CanvasController::Popups PopupOf(LevelScreens::Popup popup) {
    switch (popup) {
    case LevelScreens::Popup::UnitSpawnPopup:
        return CanvasController::Popups::UnitSpawnPopup;
    case LevelScreens::Popup::GodCardsPopup:
        return CanvasController::Popups::GodCardsPopup;
    case LevelScreens::Popup::Victory:
        return CanvasController::Popups::Victory;
    case LevelScreens::Popup::GameOver:
        break;
    }
    // GameOver leaves the switch to land here, which also gives a value outside the enum a defined
    // result. With no default case, a compiler can still warn about an enumerator that has no
    // case.
    return CanvasController::Popups::GameOver;
}

} // namespace

bool SceneLevelScreens::HasScreens() const {
    return CanvasController::HasInstance();
}

bool SceneLevelScreens::MainMenuShown() const {
    if (!CanvasController::HasInstance()) return false;
    auto* menu = CanvasController::GetPanel<MainUI>();
    // Tests the whole chain of parents, so a menu whose own flag is on under an inactive parent
    // does not count as shown.
    return menu && menu->gameObject().activeInHierarchy();
}

void SceneLevelScreens::OpenMainMenu() {
    if (!CanvasController::HasInstance()) return;
    CanvasController::Open(CanvasController::Overlays::BottomBar);
    CanvasController::Open(CanvasController::Panels::Main);
}

void SceneLevelScreens::OpenLevelPanel() {
    if (!CanvasController::HasInstance()) return;
    CanvasController::Open(CanvasController::Panels::Ingame);
    CanvasController::CloseOverlay(CanvasController::Overlays::BottomBar);
}

void SceneLevelScreens::OpenPopup(Popup popup, Callback onClose) {
    // Cards still held can no longer be played once the level is decided: the hand goes with the
    // rest of the level's screens (the next level builds its scene again).
    if ((popup == Popup::Victory || popup == Popup::GameOver) && CardHandOverlay::HasInstance())
        CardHandOverlay::Instance()->gameObject().SetActive(false);
    // The hand above is hidden even when there is no controller. In that case onClose is dropped
    // without being run, so a caller waiting for it can ask HasScreens() first.
    if (CanvasController::HasInstance()) CanvasController::Open(PopupOf(popup), std::move(onClose));
}

void SceneLevelScreens::PrepareCardPick(CardPick pick) {
    if (auto* popup = CardPopup())
        popup->Init(pick == CardPick::IntroUnits ? CardSelectionPlace::IntroUnits
                                                 : CardSelectionPlace::Normal);
}

void SceneLevelScreens::ShowCardInfoText(bool show) {
    if (auto* popup = CardPopup(); popup && popup->infoText) popup->infoText->SetActive(show);
}

void SceneLevelScreens::ShowWaveBar() {
    if (auto* hud = Hud()) hud->ShowWaveBar();
}

void SceneLevelScreens::HideWaveBar() {
    if (auto* hud = Hud()) hud->HideWaveBar();
}

void SceneLevelScreens::AdvanceIslandPath() {
    if (auto* hud = Hud()) hud->IncreaseIslandLevel();
}

void SceneLevelScreens::ShowCombatStatusBar() {
    // A fight without a HUD goes on without its balance bar.
    if (CombatStatusBar::HasInstance()) CombatStatusBar::Instance()->Show();
}

void SceneLevelScreens::HideCombatStatusBar() {
    if (CombatStatusBar::HasInstance()) CombatStatusBar::Instance()->Hide();
}

void SceneLevelScreens::ShowTutorialStep(const std::string& step) {
    screen_links::ShowTutorialStep(step);
}

bool SceneLevelScreens::HideTutorialStep(const std::string& step) {
    return screen_links::HideTutorialStep(step);
}

void SceneLevelScreens::ShowCardHand(Callback onCardPlayed) {
    CardHandOverlay* hand = CardHandOverlay::Find();
    // With no hand or an empty one, onCardPlayed is never called; the caller must not depend on it
    // to go on.
    if (!hand || hand->myCards.empty()) return;
    hand->Show(std::move(onCardPlayed));
}

void SceneLevelScreens::PutCardHandAway() {
    // Hidden without coming back up; its cards can still be played on the way.
    if (auto* hand = CardHandOverlay::Find()) {
        // Cleared before Hide(), so nothing that Hide() sets going can still find the callback.
        hand->onComplete = nullptr;
        hand->Hide();
    }
}

void SceneLevelScreens::ChangeWinChance(Island& island) {
    if (auto* bar = GodInfoBar::Of(island)) bar->ChangeWinChance(0);
}

std::size_t SceneLevelScreens::PlayIslandRewards(Island& island, Callback onComplete) {
    auto* bar = GodInfoBar::Of(island);
    // Zero tells the caller that nothing was started and that onComplete will not run. A bar
    // holding three rewards gets past this test.
    if (!bar || bar->myRewards.empty()) return 0;
    if (auto* s = Sequence()) s->PlayRewardsSequentially(bar->myRewards, std::move(onComplete));
    return bar->myRewards.size();
}

void SceneLevelScreens::Enqueue(Callback step) {
    // Without a sequence the step runs at once.
    if (auto* s = Sequence())
        s->EnqueueReward(std::move(step));
    else if (step)
        step();
}

void SceneLevelScreens::ReleaseQueue() {
    // The counterpart of Enqueue(): without a sequence the step has already run there, so there is
    // nothing to release.
    if (auto* s = Sequence()) s->OnRewardFinished();
}
