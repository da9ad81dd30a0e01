/*
 * Runs the popups around a fight: pausing and leaving, settings, the level start banner and the
 * boss announcement. Each does its setup in OnEnable after the base class has done its own, and
 * ends through Close. The pause popup ties the time scale to being enabled, so its buttons never
 * touch time themselves.
 */
#include "game/ui/FlowPopups.h"

#include "engine/core/Engine.h"
#include "game/data/PlayerData.h"
#include "game/ui/CanvasController.h"
#include "game/ui/ReturnHome.h"
#include "game/ui/ScreenLinks.h"

void PausePopup::OnEnable() {
    UI_Popup::OnEnable();
    engine().time().set_timeScale(0);
    if (leaveQuestion) leaveQuestion->SetActive(false);
    isMuted = !PlayerData::Settings::SoundEnabled().value();
}

void PausePopup::OnDisable() {
    UI_Popup::OnDisable();
    // Time restarts here rather than in Resume, so each way of disabling the popup unfreezes the
    // battle.
    engine().time().set_timeScale(1);
}

void PausePopup::Resume() {
    screen_links::PlaySound("ButtonClick_pop");
    Close();
}

void PausePopup::GoHome() {
    // ConfirmLeave plays the click itself, so this branch returns before the sound below.
    if (!leaveQuestion) {
        ConfirmLeave();
        return;
    }
    screen_links::PlaySound("ButtonClick_pop");
    leaveQuestion->SetActive(true);
}

void PausePopup::ConfirmLeave() {
    screen_links::PlaySound("ButtonClick_pop");
    // The callback holds the engine, not the popup, so it doesn't need the popup to run.
    engine::Engine* e = &engine();
    Close([e] { ReturnHome(*e); });
}

void PausePopup::StayInLevel() {
    screen_links::PlaySound("ButtonClick_pop");
    if (leaveQuestion) leaveQuestion->SetActive(false);
}

bool PausePopup::IsAskingToLeave() const {
    return leaveQuestion && leaveQuestion->activeSelf();
}

void PausePopup::MuteSound() {
    if (auto* toggle = soundToggle.get()) {
        toggle->Toggle();
    } else {
        BoolData& sound = PlayerData::Settings::SoundEnabled();
        sound.set_value(!sound.value());
    }
    // Read back from the saved switch, so the flag matches whichever branch ran.
    isMuted = !PlayerData::Settings::SoundEnabled().value();
}

void SettingsPopup::CloseSettings() {
    screen_links::PlaySound("ButtonClick_pop");
    Close();
}

void SettingsPopup::OpenStats() {
    screen_links::PlaySound("ButtonClick_pop");
    CanvasController::Open(CanvasController::Popups::Stats);
}

void LevelStartPopup::OnEnable() {
    UI_Popup::OnEnable();
    StartRoutine(CloseAfter(engine::Ref<LevelStartPopup>(this), timer));
}

engine::Routine LevelStartPopup::CloseAfter(engine::Ref<LevelStartPopup> self, float seconds) {
    co_await engine::WaitRealSeconds{seconds};
    // The popup may be gone after the wait; the Ref is then empty and nothing is closed.
    if (self) self->Close();
}

void FightBossPopup::OnEnable() {
    UI_Popup::OnEnable();
    const int n = PlayerData::Levels::SelectedLevelIdx().value();
    const size_t pick = n >= 1 ? 1 : 0;
    if (bossImage && pick < bossSprites.size()) bossImage->sprite = bossSprites[pick];
    if (bossBG && pick < bossBGSprites.size()) bossBG->sprite = bossBGSprites[pick];
    if (bossName) bossName->set_text(n > 0 ? "Bone Snapper" : "Brutus");
}
