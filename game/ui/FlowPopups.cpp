#include "game/ui/FlowPopups.h"

#include "engine/core/Engine.h"
#include "game/data/PlayerData.h"
#include "game/ui/ReturnHome.h"
#include "game/ui/ScreenLinks.h"

void PausePopup::OnEnable() {
    UI_Popup::OnEnable();
    engine().time().set_timeScale(0);
}

void PausePopup::OnDisable() {
    UI_Popup::OnDisable();
    engine().time().set_timeScale(1);
}

void PausePopup::Resume() {
    screen_links::PlaySound("ButtonClick_pop");
    Close();
}

void PausePopup::GoHome() {
    screen_links::PlaySound("ButtonClick_pop");
    engine::Engine* e = &engine();
    Close([e] { ReturnHome(*e); });
}

void PausePopup::MuteSound() {
    isMuted = !isMuted;
    screen_links::SetMasterVolume(isMuted ? 0.0f : 1.0f);
}

void SettingsPopup::CloseSettings() {
    screen_links::PlaySound("ButtonClick_pop");
    Close();
}

void LevelStartPopup::OnEnable() {
    UI_Popup::OnEnable();
    StartRoutine(CloseAfter(engine::Ref<LevelStartPopup>(this), timer));
}

engine::Routine LevelStartPopup::CloseAfter(engine::Ref<LevelStartPopup> self, float seconds) {
    co_await engine::WaitRealSeconds{seconds};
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
