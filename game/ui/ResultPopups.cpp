/*
 * Ends a level: each popup stops game time, fills in the summary, pops its objects in, reports and
 * records the result, and then changes the saved progress. That order matters, because the
 * summary, report and record all read the selected level that a win moves on. Time runs again when
 * the popup is disabled, and claim or retry reloads the game scene.
 */
#include "game/ui/ResultPopups.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "game/data/Analytics.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/ui/CanvasController.h"
#include "game/ui/IngameUI.h"
#include "game/ui/LevelHistory.h"
#include "game/ui/MainUI.h"
#include "game/ui/ReturnHome.h"
#include "game/ui/ScreenLinks.h"
#include "game/ui/UIQueue.h"

#include <string>

namespace {
constexpr engine::Vector3 kPoppedOut{0.1f, 0.1f, 1};
constexpr float kBoostPerWin = 0.22f;

void Show(engine::Text* text, const std::string& value) {
    if (text) text->set_text(value);
}

// The name the level strip gives the selected level, else its number.
std::string LevelName(int levelIdx) {
    if (auto* menu = CanvasController::GetPanel<MainUI>()) {
        // A negative index turns into a huge unsigned one and fails the bounds check, so it falls
        // through to the number.
        const auto i = static_cast<size_t>(levelIdx);
        if (i < menu->levels.size() && menu->levels[i] && menu->levels[i]->title)
            return menu->levels[i]->title->text();
    }
    return "Level " + std::to_string(levelIdx + 1);
}

} // namespace

void ResultPopupBase::ClickedClaim() {
    // Fetched before Close, so the return home does not depend on this popup once it is closed.
    engine::Engine& e = engine();
    UIQueue::ClearQueue();
    Close();
    ReturnHome(e);
}

void ResultPopupBase::OnDisable() {
    UI_Popup::OnDisable();
    // Placed here so that time resumes however the popup is closed.
    engine().time().set_timeScale(1);
}

void ResultPopupBase::ShowSummary(int extraCrowns) {
    Show(LevelText.get(), LevelName(PlayerData::Levels::SelectedLevelIdx().value()));
    auto* hud = CanvasController::GetPanel<IngameUI>();
    // Without the in-game panel the sums start from default earnings, and the extra crowns are
    // still added: 25 earned plus 10 extra shows "+35".
    const LevelEarnings earned = hud ? hud->earnings : LevelEarnings{};
    Show(islandsText.get(), std::to_string(screen_links::IslandsWon()) + " / " +
                                std::to_string(screen_links::IslandSpawnCount()));
    Show(coinsText.get(), "+" + std::to_string(earned.coins));
    Show(crownsText.get(), "+" + std::to_string(earned.crowns + extraCrowns));
    Show(cardsText.get(), std::to_string(earned.cardsPicked));
    if (hud) hud->HideForResult();
}

void ResultPopupBase::StartPopIn(bool playVictorySound) {
    // All objects shrink at once; otherwise the later ones would stand at full size while waiting
    // their turn in PopIn.
    for (auto& go : objectsToAnim)
        if (go) go->transform().set_localScale(kPoppedOut);
    StartRoutine(PopIn(objectsToAnim, playVictorySound));
}

// Works on its own copy of the list and in real time, since the popup has set the time scale to
// zero. Starts are 0.25 seconds apart and each lasts 0.5, so three objects overlap and finish
// after about one second. Missing objects cost no wait.
engine::Routine ResultPopupBase::PopIn(std::vector<engine::Ref<engine::GameObject>> objects,
                                       bool playVictorySound) {
    if (playVictorySound) screen_links::PlaySound("Victory");
    for (auto& go : objects) {
        if (!go) continue;
        go->transform().set_localScale(kPoppedOut);
        engine::Tween::Scale(go->transform(), engine::Vector3{1, 1, 1}, 0.5f)
            .SetEase(engine::Ease::OutBack)
            .SetUnscaled();
        co_await engine::WaitRealSeconds{0.25f};
    }
}

void VictoryPopUp::OnEnable() {
    UI_Popup::OnEnable();
    engine().time().set_timeScale(0);
    auto& firstWin = PlayerData::Tutorials::IsFirstWin();
    if (!firstWin.value()) firstWin.set_value(true);
    GameData::QueueCrowns(crownsPerWin);
    ShowSummary(crownsPerWin);
    screen_links::PlaySound("Victory");
    StartPopIn(true);
    // The boost adds up over wins: starting from 1, two wins make 1.44. A defeat sets it back to
    // 1.
    GameData::set_EnemyHealthBoostPerWin(GameData::EnemyHealthBoostPerWin() + kBoostPerWin);
    auto& level = PlayerData::Levels::SelectedLevelIdx();
    Analytics::ReportGameFinished(true, 0, level.value());
    RecordLevelPlayed(true, crownsPerWin);
    // Must stay last. Winning index 2 is reported as 2 and recorded as level 3, and only then does
    // the selection become 3.
    level.set_value(level.value() + 1);
}

void GameOverPopup::OnEnable() {
    UI_Popup::OnEnable();
    engine().time().set_timeScale(0);
    screen_links::PlaySound("Defeat");
    ShowSummary(0);
    StartPopIn(false);
    Analytics::ReportGameFinished(false, 0, PlayerData::Levels::SelectedLevelIdx().value());
    RecordLevelPlayed(false, 0);
    GameData::set_EnemyHealthBoostPerWin(1);
}

void GameOverPopup::ClickedRetry() {
    screen_links::PlaySound("ButtonClick_pop");
    engine::Engine& e = engine();
    UIQueue::ClearQueue();
    Close();
    ReturnHomeAndRetry(e);
}
